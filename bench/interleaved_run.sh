#!/bin/bash
# interleaved_run.sh N PROGRAM... -- ARGS...: runs every PROGRAM with ARGS, one
# after the other, N rounds, and prints per program the fastest and the median
# wall time and CPU time (task-clock) in milliseconds. On a machine shared with
# other work the load drifts within minutes; taking turns run by run puts the
# same drift on every program, which back-to-back series of median_run.sh do not.
set -eu
runs=$1
shift
programs=()
while [ "$1" != "--" ]; do
  programs+=("$1")
  shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < runs; i++)); do
  for ((p = 0; p < ${#programs[@]}; p++)); do
    perf stat -x, -e duration_time,task-clock -o "$work/stat" "${programs[p]}" "$@" > /dev/null 2>&1 || true
    echo "$(grep duration_time "$work/stat" | cut -d, -f1) $(grep task-clock "$work/stat" | cut -d, -f1)" >> "$work/$p"
  done
done
# "fastest median" of the numbers read, divided by $1 (nanoseconds or milliseconds to milliseconds)
summary() { sort -n | awk -v scale="$1" '{ v[NR] = $1 } END { printf "%.1f %.1f", v[1] / scale, v[int((NR + 1) / 2)] / scale }'; }
for ((p = 0; p < ${#programs[@]}; p++)); do
  printf '%s  wall %s ms  cpu %s ms  (fastest, median of %s)\n' "${programs[p]}" \
    "$(cut -d' ' -f1 "$work/$p" | summary 1000000)" "$(cut -d' ' -f2 "$work/$p" | summary 1)" "$runs"
done
