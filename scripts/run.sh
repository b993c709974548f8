#!/usr/bin/env bash
# Starts PXView from a build folder the way a device is set up: the demo survey
# is put into the program folder when it holds no survey yet; the program's
# first start (no work root stored) opens the configuration dialog.
# Without a display it explains how to run a survey headless instead.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
program_dir=${PXVIEW_PROGRAM_DIR:-$build}
demo="$root/resources/demo"

has_survey() {
  find "$program_dir" -maxdepth 1 -type f \( -iname '*.px' -o -iname '*.csv' \) | grep -q .
}
if ! has_survey && [ -d "$demo" ]; then
  cp -R "$demo/." "$program_dir/"
  echo "Put the demo survey into the program folder $program_dir"
fi
first_survey=$(find "$program_dir" -maxdepth 1 -type f \( -iname '*.px' -o -iname '*.csv' \) | sort | head -n 1)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  [ -x "$build/pxsurvey" ] || build_tool="  cmake --build $build --target pxsurvey
"
  cat <<MSG
No display found: PXView is a desktop program and needs a graphical session.
A survey can be run headless with the command-line tool, through the same code:
${build_tool:-}  $build/pxsurvey check "${first_survey:-SURVEY.csv}"
  printf 'next\nnext\n' > /tmp/answers.txt
  $build/pxsurvey run "${first_survey:-SURVEY.csv}" --scenario /tmp/answers.txt
(see $build/pxsurvey --help for the scenario commands)
MSG
  exit 0
fi

# A phone-sized window unless another device is asked for.
export PXVIEW_SCREEN=${PXVIEW_SCREEN:-480x800@192}
# A first start (no work root stored) opens the configuration dialog by itself.
exec "$build/PXView"
