#!/bin/sh
# median_run.sh N COMMAND...: runs COMMAND N times (output discarded), each
# under /usr/bin/time, and prints the median wall time in milliseconds and
# the median peak memory (max RSS) in KiB, hyperfine-style, for the
# comparisons in bench/README.md.
set -eu
runs=$1
shift
results=$(mktemp)
rss=$(mktemp)
trap 'rm -f "$results" "$rss"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$rss" "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(cat "$rss")" >> "$results"
  i=$((i + 1))
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall=$(cut -d' ' -f1 "$results" | median)
printf '%s ms  %s KiB  (median of %s runs)\n' "$(awk -v us="$wall" 'BEGIN { printf "%.1f", us / 1000 }')" \
  "$(cut -d' ' -f2 "$results" | median)" "$runs"
