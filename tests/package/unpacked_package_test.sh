#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a
# temporary root as dpkg would install it, and runs what it holds the way an
# ordinary user of the installed program does: pxsurvey checks the shipped
# demo survey, and PXView (offscreen, with its own settings file) starts with
# the survey selection offering the demo from the shared data folder.
#   unpacked_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
pxview_pid=""
cleanup() {
  if [ -n "$pxview_pid" ]; then
    kill "$pxview_pid" 2>/dev/null || true
    wait "$pxview_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, built into a folder of its own so the build folder's stays.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$tmp"/out/pxview_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no pxview_<version>_<arch>.deb in $tmp/out"
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$tmp/control"

# What an administrator installs.
arch=$(dpkg-deb -f "$deb" Architecture)
for f in usr/bin/PXView usr/bin/pxsurvey usr/share/applications/pxview.desktop \
         usr/share/icons/hicolor/scalable/apps/pxview.svg usr/share/icons/hicolor/48x48/apps/pxview.png \
         usr/share/pxview/Baeckerei.csv usr/share/pxview/Baeckerei/laden.png \
         usr/share/doc/pxview/copyright usr/share/doc/pxview/changelog.gz \
         usr/share/man/man1/PXView.1.gz usr/share/man/man1/pxsurvey.1.gz; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
hook=$(find "$root/usr/lib" -path '*/pxview/libPXInstall.so' | head -n 1)
[ -n "$hook" ] || fail "the package lacks the installer hook below /usr/lib/<triplet>/pxview/"
for entry in Install_Init Install_Exit Uninstall_Init Uninstall_Exit; do
  nm -D --defined-only "$hook" | grep -qw "$entry" || fail "the hook does not export $entry"
done
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"
# Dependencies are found from the binaries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# No maintainer script: installing starts nothing, removing touches no user's data.
for script in preinst postinst prerm postrm; do
  [ ! -e "$tmp/control/$script" ] || fail "the package has a $script script"
done

# An ordinary user: own home, no stored settings, no program folder override.
home="$tmp/home"
mkdir -p "$home"
run_as_user() {
  env -u PXVIEW_PROGRAM_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u PXVIEW_SETTINGS HOME="$home" "$@"
}

run_as_user "$root/usr/bin/pxsurvey" check "$root/usr/share/pxview/Baeckerei.csv" >"$tmp/check.out" 2>&1 ||
  { cat "$tmp/check.out" >&2; fail "pxsurvey check of the demo failed"; }
grep -qx "page 1 Willkommen" "$tmp/check.out" || { cat "$tmp/check.out" >&2; fail "the demo's pages are not listed"; }

# A work root in the settings file, so the start goes straight to the selection.
settings="$tmp/settings.ini"
printf '[DATA]\nworkroot=%s/work/\ndeviceID=00A1B2\n' "$tmp" >"$settings"
mkdir -p "$tmp/work"
run_as_user PXVIEW_SETTINGS="$settings" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="pxview.selection.info=true" \
  "$root/usr/bin/PXView" >"$tmp/pxview.out" 2>"$tmp/pxview.err" </dev/null &
pxview_pid=$!
demo_line="pxview.selection: survey $root/usr/share/pxview/Baeckerei.csv: "
for _ in $(seq 600); do
  grep -qF "$demo_line" "$tmp/pxview.err" && break
  kill -0 "$pxview_pid" 2>/dev/null || break
  sleep 0.1
done
grep -qF "$demo_line" "$tmp/pxview.err" || { cat "$tmp/pxview.err" >&2; fail "the selection did not offer the demo"; }
grep -qxF "pxview.selection: folder $home/.local/share/PXView" "$tmp/pxview.err" ||
  { cat "$tmp/pxview.err" >&2; fail "the per-user folder is not searched first"; }
[ -d "$home/.local/share/PXView" ] || fail "the first start did not create the per-user folder"
[ -f "$tmp/work/dont_delete/upload.txt" ] || fail "no upload file below the work root"
echo "package $(basename "$deb") unpacked; pxsurvey and PXView run from it"
