#!/usr/bin/env bash
# Starts PXView from a build folder. Without a display it explains how to try a survey headless.
set -euo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. PXView needs a desktop session (or: QT_QPA_PLATFORM=offscreen)."
  echo "Try the command-line tool instead:  $build/pxsurvey --help"
  exit 0
fi
exec "$build/PXView" "$@"
