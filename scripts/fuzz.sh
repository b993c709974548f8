#!/usr/bin/env bash
# Runs the fuzz targets of BUILD (a PX_FUZZ build folder) one after the other,
# SECONDS each, on a copy of each target's corpus, so the committed corpus only
# changes on request. Usage: scripts/fuzz.sh BUILD SECONDS [TARGET...]
#   FUZZ_ARTIFACTS=<dir>  where crashes, hangs, leaks and logs go
#                         (default: /tmp/pxview-fuzz/<target>/, outside the tree)
#   FUZZ_MERGE=1          afterwards merge new inputs that add coverage and are
#                         at most FUZZ_MERGE_MAX_LEN bytes (default 2048) into
#                         tests/fuzz/corpus/<target>/
# One fuzzing process at a time (-fork=1), which keeps going past a finding so
# one known fault does not end the run; every finding is kept as an artifact.
set -euo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts=${FUZZ_ARTIFACTS:-/tmp/pxview-fuzz}
merge_max=${FUZZ_MERGE_MAX_LEN:-2048}
# Undefined behaviour is a finding like any other; its stack tells where.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/tests/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

for target in "${targets[@]}"; do
  program=$(cd "$build" && pwd)/tests/fuzz/fuzz_$target
  corpus=$root/tests/fuzz/corpus/$target
  out=$artifacts/$target
  mkdir -p "$out"
  work=$(mktemp -d)
  cp -r "$corpus/." "$work/"
  started=$(mktemp)  # its time tells this run's findings from earlier ones
  echo "== $target: $seconds s, findings in $out/"
  # Every run line goes to the log; the terminal gets the last status line.
  (cd "$out" && "$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/" -print_final_stats=1 "$work") >"$out/log" 2>&1 || true
  grep -E '^#[0-9]+: cov:' "$out/log" | tail -n 1 || tail -n 3 "$out/log"
  # Only this run's findings: the folder may keep earlier runs' artifacts.
  findings=$(find "$out" -maxdepth 1 -type f -newer "$started" \( -name 'crash-*' -o -name 'timeout-*' \
      -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  echo "   $findings new findings; distinct reports:"
  grep -hE 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$out/log" | sort | uniq -c | sed 's/^/   /' || true
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$program" -merge=1 -max_len="$merge_max" "$corpus" "$work" >>"$out/log" 2>&1
  fi
  rm -rf "$work" "$started"
done
