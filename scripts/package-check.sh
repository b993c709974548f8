#!/usr/bin/env bash
# Runs lintian over the package `make package` built. lintian (with its many
# Perl libraries) is installed here, on demand, rather than for every build.
#   package-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
deb=$(ls "$build"/pxview_*_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "No package in $build: run make package first" >&2
  exit 2
fi
if ! command -v lintian >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing lintian"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
echo "lintian $(basename "$deb")"
# Errors fail the check; warnings are listed for the record.
lintian --fail-on error --display-info "$deb"
