#!/usr/bin/env bash
# Installs the Debian packages PXView needs to build and test. Idempotent: when
# everything is present it only checks and returns. With the argument `fuzz`,
# also clang and its libFuzzer runtime, which only `make fuzz` needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  # The X server's own screen size gives the density where Qt reports none.
  libxcb1-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libgps-dev gpsd python3-gps
  # The voice recorder's tests record from a PulseAudio server of their own
  # (machines without a sound card, CI), which pactl takes the input from.
  # A video's sound reaches GStreamer through its PulseAudio plugin.
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
  # pxsurvey graph --svg draws the page flow with Graphviz.
  graphviz
  # pxsurvey dataset writes SQLite files, and Stata and SPSS files through ReadStat.
  libsqlite3-dev libreadstat-dev
  # A survey file's fingerprint: xxHash, used from its header alone.
  libxxhash-dev
  # The program's default face is "Arial"; Liberation Sans has its metrics,
  # so captions fit on screen as they do on the device.
  fonts-liberation
  # Qt's own captions (a message box's Yes and No) in the survey's language.
  qt6-translations-l10n
  # A touch-only device types its text answers on Qt's on-screen keyboard
  # when no input method runs; the tests of the screen's own density start
  # PXView on a virtual X display.
  qt6-virtualkeyboard-plugin qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qt-labs-folderlistmodel xvfb
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# One query for all packages keeps the check quick. dpkg-query fails when it
# has never heard of a package, which is exactly the fresh-machine case.
installed=$( (dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true) | awk '/install ok installed/ {print $1}')
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  updated=yes
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# gpsfake feeds a real gpsd from a log in the GPS tests. Its package,
# gpsd-clients, pulls in hundreds of MB of plotting libraries, yet gpsfake is
# one Python script that needs only python3-gps: take just that script from the
# package into .deps/bin (nothing is installed system-wide).
tools="$(cd "$(dirname "$0")/.." && pwd)/.deps/bin"
if ! command -v gpsfake >/dev/null && [ ! -x "$tools/gpsfake" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  chmod 0755 "$tmp"
  download() { (cd "$tmp" && apt-get download -qq gpsd-clients >/dev/null 2>&1); }
  if ! download && [ "$updated" = no ]; then
    $sudo apt-get update -qq
    download || true
  fi
  deb=$(ls "$tmp"/gpsd-clients_*.deb 2>/dev/null | head -n 1)
  if [ -n "$deb" ] && dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$tmp" ./usr/bin/gpsfake; then
    mkdir -p "$tools"
    install -m 0755 "$tmp/usr/bin/gpsfake" "$tools/gpsfake"
    echo "Fetched gpsfake into .deps/bin"
  else
    echo "warning: could not fetch gpsfake; the tests against a real gpsd will be skipped" >&2
  fi
fi
