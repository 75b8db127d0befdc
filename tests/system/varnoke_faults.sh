#!/usr/bin/env bash
# Faults of the real process, tried on the built program: a report name that
# leads back to a file being read, closed or failing standard output, names
# that hold control bytes, and threads that the system will not make. Each
# case runs in a fresh directory.
# Usage: varnoke_faults.sh PROGRAM CASE
set -uo pipefail

program=$(realpath "$1")
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A batch input file of `count` plans whose report goes to plans.out (an
# empty first line: the batch file's own base name).
write_batch() {  # file count
  {
    echo
    for ((k = 1; k <= $2; ++k)); do
      printf '%d\n2\n0.95\n%s\n' $((40 + k)) "$([ "$k" -lt "$2" ] && echo y || echo n)"
    done
  } > "$1"
}

# The report that the same batch file gives under its own, ordinary name.
expected_report() {  # batch_file
  local dir
  dir=$(mktemp -d)
  cp "$1" "$dir/plans.inp"
  (cd "$dir" && printf 'B\nplans\n' | timeout 10 "$program" > /dev/null)
  cat "$dir/plans.out"
  rm -rf "$dir"
}

run() {  # stdin_file: runs the program, keeping console, errors and status
  timeout 10 "$program" < "$1" > console 2> errors
  status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_no_errors() { [ ! -s errors ] || fail "standard error: $(cat errors)"; }
expect_console_line() { grep -qxF -- "$1" console || fail "console lacks the line '$1'"; }

# The report name leads to the batch input file: the batch file must stay as
# it is, the report go to the fall-back name, and the run end normally.
report_is_the_batch_file() {  # link_command plans
  write_batch plans.inp "$2"
  cp plans.inp batch.orig
  expected_report plans.inp > report.expected
  $1 plans.inp plans.out
  printf 'B\nplans\n' > answers
  run answers
  expect_status 0
  expect_no_errors
  cmp -s plans.inp batch.orig || fail "the batch input file changed"
  expect_console_line $'\tCannot write to Output filename : plans.out'
  expect_console_line $'\t...using default Outfile name : varnoke.out'
  cmp -s varnoke.out report.expected || fail "varnoke.out is not the report of the batch file"
}

# A batch file's size: one read buffer holds the small one, not the large one.
case_report_is_symbolic_link_to_small_batch_file() { report_is_the_batch_file "ln -s" 20; [ "$(stat -c %s batch.orig)" -lt 4096 ] || fail "batch file not below 4 KiB"; }
case_report_is_symbolic_link_to_large_batch_file() { report_is_the_batch_file "ln -s" 500; [ "$(stat -c %s batch.orig)" -gt 4096 ] || fail "batch file not above 4 KiB"; }
case_report_is_hard_link_to_small_batch_file() { report_is_the_batch_file "ln" 20; }
case_report_is_hard_link_to_large_batch_file() { report_is_the_batch_file "ln" 500; }

# The fall-back name leads to the batch file too: no report at all, results
# on the console only, the batch file unchanged.
case_fallback_report_is_the_batch_file() {
  write_batch plans.inp 20
  cp plans.inp batch.orig
  mkdir plans.out
  ln -s plans.inp varnoke.out
  printf 'B\nplans\n' > answers
  run answers
  expect_status 0
  expect_no_errors
  cmp -s plans.inp batch.orig || fail "the batch input file changed"
  [ "$(grep -cxF $'\tCannot write to Output filename : varnoke.out' console)" -eq 1 ] ||
    fail "the fall-back failure is not reported once"
  grep -qF '...the UQL is' console || fail "no results on the console"
}

# Standard input is the file that the report would be (varnoke < varnoke.out).
case_report_is_standard_input() {
  printf 'K\n\n50\n2\n0.95\nn\n' > varnoke.out
  cp varnoke.out stdin.orig
  run varnoke.out
  expect_status 0
  expect_no_errors
  cmp -s varnoke.out stdin.orig || fail "the file on standard input changed"
  [ "$(grep -cxF $'\tCannot write to Output filename : varnoke.out' console)" -eq 2 ] ||
    fail "both attempts at varnoke.out are not reported"
  grep -qF '   ...the AQL is   1.655%' console || fail "no results on the console"
}

# Standard output fails: one line on standard error, status 1, and the report
# complete all the same.
output_fails() {  # description, then the redirection as a command
  write_batch plans.inp 500
  expected_report plans.inp > report.expected
  printf 'B\nplans\n' > answers
  "$@"
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
  cmp -s plans.out report.expected || fail "the report is not complete"
}

closed_output() { timeout 10 "$program" < answers >&- 2> errors; status=$?; }
full_output() { timeout 10 "$program" < answers > /dev/full 2> errors; status=$?; }
# head reads the first bytes and leaves; the program's next writes meet a pipe
# without reader.
broken_pipe_ignored() {
  (trap '' PIPE; timeout 10 "$program" < answers 2> errors | head -c 10 > /dev/null; exit "${PIPESTATUS[0]}")
  status=$?
}
broken_pipe_default() {
  (timeout 10 "$program" < answers 2> errors | head -c 10 > /dev/null; exit "${PIPESTATUS[0]}")
  status=$?
}

expect_error_line() { [ "$(cat errors)" = "varnoke: write error: $1" ] || fail "standard error: '$(cat errors)'"; }

case_standard_output_closed() { output_fails closed_output; expect_error_line "Bad file descriptor"; }
case_standard_output_full() { output_fails full_output; expect_error_line "No space left on device"; }
case_broken_pipe_with_sigpipe_ignored() { output_fails broken_pipe_ignored; expect_error_line "Broken pipe"; }
# By default the signal ends the program, silently (128 + SIGPIPE).
case_broken_pipe_ends_the_run_by_signal() {
  write_batch plans.inp 500
  printf 'B\nplans\n' > answers
  broken_pipe_default
  [ "$status" -eq 141 ] || fail "exit status $status, expected 141"
  expect_no_errors
}

# Control bytes in names are shown as "?"; the files keep the names as given.
case_control_bytes_in_names() {
  local batch=$'\e[2J\x7f'
  printf '\e]0;title\a\n50\n2\n0.95\nn\n' > "$batch.inp"
  printf 'B\n%s\n' "$batch" > answers
  run answers
  expect_status 0
  expect_no_errors
  expect_console_line $'\tThe Batch Input file is to be: ?[2J?.inp'
  expect_console_line $'\tThe VARNOKE primary Output file is to be: ?]0;titl.out'
  grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' console && fail "a control byte reached the console"
  [ -f $'\e]0;titl.out' ] || fail "the report is not under the name as given"
  grep -qF '   ...the AQL is   1.655%' $'\e]0;titl.out' || fail "the report lacks the results"
}

# The system makes fewer threads than VARNOKE_THREADS asks for, or none: the
# run goes on with those it got, down to the program's own thread, and its
# console, report and exit status are those of a run with VARNOKE_THREADS=1.
# The report that a first run wrote is emptied only by a run that writes it
# again, whole. A thread's stack takes RLIMIT_STACK of address space, so
# ulimit -v with ulimit -s sets how many threads fit.
threads_refused() {  # ulimit -v, ulimit -s (or ""), VARNOKE_THREADS
  # Sanitizers reserve far more address space than any limit here leaves.
  if grep -qa -e __asan_init -e __tsan_init "$program"; then
    echo "a sanitizer build cannot run under ulimit -v: skipped"
    exit 77
  fi
  write_batch plans.inp 2000
  printf 'B\nplans\n' > answers
  VARNOKE_THREADS=1 timeout 60 "$program" < answers > console.expected 2> /dev/null
  local expected_status=$?
  mv plans.out report.expected
  timeout 60 "$program" < answers > /dev/null 2>&1  # the first run, on threads
  cmp -s plans.out report.expected || fail "the first run's report differs"
  (
    ulimit -v "$1" || exit 2
    if [ -n "$2" ]; then ulimit -s "$2" || exit 2; fi
    VARNOKE_THREADS=$3 exec timeout 60 "$program" < answers > console 2> errors
  )
  status=$?
  expect_status "$expected_status"
  expect_no_errors
  cmp -s console console.expected || fail "the console differs from a run on one thread"
  cmp -s plans.out report.expected || fail "the report is lost or differs"
}
# The case from the field: 256 threads of 8 MiB stacks do not fit in 1 GB.
case_threads_refused_under_address_limit() { threads_refused 1000000 "" 256; }
# Stacks of 100 MB: a few threads fit.
case_few_threads_fit_under_address_limit() { threads_refused 1000000 100000 16; }
# Stacks of 2 GB: no thread fits, the run is the sequential one.
case_no_thread_fits_under_address_limit() { threads_refused 1000000 2000000 8; }

if ! declare -F "case_$case_name" > /dev/null; then
  echo "no case $case_name"
  exit 2
fi
"case_$case_name"
exit "$failed"
