#!/bin/bash
# Side by side, in one run: converting a survey file into a project file and
# opening both, with two pxsurvey programs (before and after a change).
# Prints per step the median wall time of N runs (a hyperfine-style loop)
# and the peak memory of one run under /usr/bin/time -v.
#
#   bench/project_files.sh BEFORE/pxsurvey AFTER/pxsurvey SURVEY.csv [N]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 BEFORE/pxsurvey AFTER/pxsurvey SURVEY.csv [N]" >&2
  exit 2
fi
before=$1 after=$2 survey=$3 runs=${4:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median of N runs of the command, in seconds.
median() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "%.3f", t[int((NR + 1) / 2)] / 1e9}'
}

# The peak resident memory of one run, in MiB.
peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {printf "%.1f", $6 / 1024}'
}

printf '%-8s %-22s %10s %10s\n' program step "median s" "peak MiB"
for side in before after; do
  program=${!side}
  project=$work/$side.PX
  "$program" convert "$survey" "$project" >/dev/null
  for step in "check csv" "convert" "check px"; do
    case $step in
      "check csv") command=("$program" check "$survey") ;;
      convert) command=("$program" convert "$survey" "$work/$side-again.PX") ;;
      "check px") command=("$program" check "$project") ;;
    esac
    printf '%-8s %-22s %10s %10s\n' "$side" "$step" "$(median "${command[@]}")" "$(peak "${command[@]}")"
  done
done
cmp -s "$work/before.PX" "$work/after.PX" && echo "the two project files are byte for byte the same" ||
  echo "the two project files differ"
