#!/usr/bin/env bash
# A batch run on several threads writes what a run on one thread writes: the
# same console bytes, the same report bytes, the same exit status and
# standard error, for long batch files with plans that reach the iteration
# limit, batch files that end in the middle of a plan, and reports or
# consoles that cannot be written.
# Usage: threads_match_sequential.sh PROGRAM CASE
set -uo pipefail

program=$(realpath "$1")
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

failed=0
fail() { echo "FAIL: $*"; failed=1; }

write_batch() {  # plans ending [hard]
  awk -v plans="$1" -v ending="$2" -v hard="${3:-5000}" -f "$here/write_batch.awk" > plans.inp
}

# Runs the batch file with VARNOKE_THREADS=$1 in a directory of its own,
# prepared by the function named in $2 (may be empty); keeps everything it
# wrote under run.$1/.
run_with_threads() {  # threads [prepare] [full: standard output on /dev/full]
  local dir="run.$1"
  mkdir "$dir"
  cp plans.inp "$dir/"
  printf 'B\nplans\n' > "$dir/answers"
  # The console goes through a pipe to a reader out here, so that a limit
  # that the preparation sets does not reach it.
  (
    cd "$dir" || exit 2
    if [ -n "${2:-}" ]; then "$2" || exit 2; fi
    if [ "${3:-}" = full ]; then exec > /dev/full; fi
    VARNOKE_THREADS=$1 exec timeout 60 "$program" < answers 2> errors
  ) | cat > "$dir.console"
  echo "${PIPESTATUS[0]}" > "$dir/status"
  mv "$dir.console" "$dir/console"
}

# Every file of the threaded runs equals that of the sequential run.
compare_runs() {  # threads...
  local t file
  for t in "$@"; do
    for file in $(cd run.1 && find . -type f | sort); do
      cmp -s "run.1/$file" "run.$t/$file" || fail "$file differs with $t threads"
    done
    [ "$(cd run.1 && find . | sort)" = "$(cd "run.$t" && find . | sort)" ] ||
      fail "the files left differ with $t threads"
  done
}

expect() {  # description, then a command that must succeed in run.1
  local what=$1
  shift
  (cd run.1 && "$@") || fail "$what"
}

THREADS=(2 3 8 16)

run_all() {  # [prepare] [redirection]
  run_with_threads 1 "$@"
  for t in "${THREADS[@]}"; do run_with_threads "$t" "$@"; done
  compare_runs "${THREADS[@]}"
}

# 100,000 plans, a few of them so large that the iteration limit is reached,
# some with answers that the range rules change.
case_long_batch_with_iteration_limit() {
  write_batch 100000 n
  run_all
  expect "exit status 0" grep -qx 0 status
  expect "no iteration-limit messages" grep -qF 'a or b too big, or ITMAX too small in BETACF.' console
  expect "no range warnings" grep -qF 'WARNING: Yield/Rejection Fraction is usually large.' console
  expect "the report lacks plans" bash -c '[ "$(grep -c "UQL is" plans.out)" -eq 100000 ]'
}

# The reply declines more plans in the middle of the file: everything after
# it, which threads may have read and evaluated ahead, stays out.
case_declined_mid_file() {
  write_batch 20000 n 1000
  awk -v plans=20000 -v ending=n -v seed=7 -f "$here/write_batch.awk" | tail -n +2 >> plans.inp
  run_all
  expect "exit status 0" grep -qx 0 status
  expect "plans after the declining reply in the report" \
    bash -c '[ "$(grep -c "UQL is" plans.out)" -eq 20000 ]'
}

# The answers end at each question of a last, unfinished plan, or at the reply.
case_long_batch_ending_mid_plan() {
  write_batch 100000 accept_number
  run_all
  expect "exit status 1" grep -qx 1 status
  expect "the unfinished plan is not the last text" \
    bash -c "tail -c 120 console | grep -qF 'What is the Accept Number? [ac='"
}

case_batch_endings() {
  local ending
  for ending in sample_size yield_fraction reply; do
    write_batch 3001 "$ending" 300
    run_all
    rm -rf run.*
  done
}

# Answers that are odd line by line and byte by byte: empty ones that leave
# the plan before as the default, long lines cut into several answers,
# carriage returns, NUL bytes, words and numbers that only the C library's
# conversions read.
case_odd_answers() {
  python3 "$here/write_odd_batch.py" 30000 7 > plans.inp
  run_all
  expect "exit status 1" grep -qx 1 status
  expect "no range warnings" grep -qF 'WARNING: Yield/Rejection Fraction is usually large.' console
}

# A file size limit cuts the report short: the same bytes arrive, and the
# end of the run says so the same way.
limit_report_size() { trap '' XFSZ; ulimit -f 200; }
case_report_cut_short() {
  write_batch 20000 n 1000
  run_all limit_report_size
  expect "exit status 1" grep -qx 1 status
  expect "the lost report is not reported" grep -qF $'\tCannot write to Output filename : plans.out' console
}

# No report file at all: the name and the fall-back are directories.
no_report_file() { mkdir plans.out varnoke.out; }
case_no_report_file() {
  write_batch 20000 n 1000
  run_all no_report_file
  expect "exit status 0" grep -qx 0 status
}

# Standard output on a full device: the report is written whole and the
# write error is reported once.
case_console_on_full_device() {
  write_batch 20000 n 1000
  run_all "" full
  expect "exit status 1" grep -qx 1 status
  expect "no write error reported" grep -qxF 'varnoke: write error: No space left on device' errors
  expect "the report lacks plans" bash -c '[ "$(grep -c "UQL is" plans.out)" -eq 20000 ]'
}

if ! declare -F "case_$case_name" > /dev/null; then
  echo "no case $case_name"
  exit 2
fi
"case_$case_name"
exit "$failed"
