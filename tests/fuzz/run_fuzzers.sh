#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time, all at once, each on
# a working copy of its seed corpus (the seeds in the source tree stay as they
# are). A finding is kept as build/fuzz/findings/<target>-crash-...: fix it,
# then add the file to tests/fuzz/corpus/<target>/ so that it stays a test.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail

build=$(realpath "$1")
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
# The targets that tests/fuzz/CMakeLists.txt defines, as it lists them.
IFS=';' read -r -a targets < "$build/tests/fuzz/fuzz_targets.txt"

mkdir -p "$build/findings"
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$source_dir/corpus/$target/"* "$corpus/" 2>/dev/null
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$corpus" \
    > "$build/fuzz_$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  target=${targets[$i]}
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$target.log" | grep -o '[0-9]*$')
  echo "fuzz_$target: ${runs:-?} executions in ${seconds} s (log: $build/fuzz_$target.log)"
done
if ls "$build/findings/"* >/dev/null 2>&1; then
  echo "Findings:"; ls "$build/findings/"
  failed=1
fi
exit "$failed"
