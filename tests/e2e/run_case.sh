#!/usr/bin/env bash
# Runs the program once as a user would and compares what it did with what a
# case directory expects; see README.md beside this script for the format.
# Usage: run_case.sh PROGRAM CASE_DIR
set -uo pipefail

program=$(realpath "$1")
case_dir=$(realpath "$2")

work=$(mktemp -d)      # the program's fresh working directory
capture=$(mktemp -d)   # its console output, kept outside the working directory
trap 'rm -rf "$work" "$capture"' EXIT

[ -d "$case_dir/given" ] && cp -R "$case_dir/given/." "$work/"
stdin_file=/dev/null
[ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"
# The program's arguments, one a line; none when the case has no file of them.
arguments=()
if [ -f "$case_dir/arguments" ]; then
  mapfile -t arguments < "$case_dir/arguments"
fi
# A setup may write the standard input here instead of the case keeping a
# large stdin file; it lies outside the working directory.
CASE_STDIN="$capture/generated_stdin"

# Both outputs go through pipes to readers started out here, so that limits
# that a setup puts on the run (a file size limit, say) do not reach them.
exec 3> >(cat > "$capture/stderr")
stderr_reader=$!
# The checksums of the files that the setup made, to check that the run
# leaves them as they were.
exec 4> >(cat > "$capture/setup_made")
setup_made_reader=$!
(
  cd "$work" || exit 125
  if [ -f "$case_dir/setup" ]; then
    # shellcheck disable=SC1091
    source "$case_dir/setup" || exit 125
    find . -type f | sed 's|^\./||' | while IFS= read -r file; do
      [ -e "$case_dir/given/$file" ] || sha256sum "$file"
    done >&4
  fi
  [ -f "$CASE_STDIN" ] && stdin_file="$CASE_STDIN"
  exec timeout 10 "$program" "${arguments[@]}" < "$stdin_file" 2>&3 3>&- 4>&-
) | cat > "$capture/stdout"
status=${PIPESTATUS[0]}
exec 3>&- 4>&-
wait "$stderr_reader" "$setup_made_reader"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Shows control characters (^I for a tab, ^M for a carriage return) and each
# line end as "$", so that a missing last line end shows too.
visible() { cat -A "$1"; }

show_diff() {  # expected actual label
  diff -u --label "expected $3" --label "actual $3" <(visible "$1") <(visible "$2")
}

if ! cmp -s "$case_dir/stdout" "$capture/stdout"; then
  fail "console output differs"
  show_diff "$case_dir/stdout" "$capture/stdout" stdout
fi

expected_status=$(tr -d '[:space:]' < "$case_dir/status")
if [ "$status" = 124 ]; then
  fail "the program did not end within 10 seconds"
elif [ "$status" != "$expected_status" ]; then
  fail "exit status $status, expected $expected_status"
fi

if [ -f "$case_dir/stderr" ]; then
  if ! cmp -s "$case_dir/stderr" "$capture/stderr"; then
    fail "standard error differs"
    show_diff "$case_dir/stderr" "$capture/stderr" stderr
  fi
elif [ -s "$capture/stderr" ]; then
  fail "the program wrote to standard error:"
  cat "$capture/stderr"
fi

# The files left in the working directory: exactly those of after/, or, when
# the case has no after/, exactly those that given/ put there, unchanged.
expected_files=/dev/null/none
if [ -d "$case_dir/after" ]; then
  expected_files="$case_dir/after"
elif [ -d "$case_dir/given" ]; then
  expected_files="$case_dir/given"
fi
list_files() { [ -d "$1" ] && (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# Files that the setup made and that the expected files do not name must be
# left as they were; they are then no part of the comparison below.
unlisted_setup_files=$(LC_ALL=C comm -23 <(cut -c 67- "$capture/setup_made" | LC_ALL=C sort) \
                                          <(list_files "$expected_files"))
while IFS= read -r file; do
  if [ -n "$file" ] && ! (cd "$work" && awk -v f="$file" 'substr($0, 67) == f' "$capture/setup_made" | sha256sum -c --status); then
    fail "file $file, made by the setup, was changed or removed by the run"
  fi
done <<< "$unlisted_setup_files"
left_files() { LC_ALL=C comm -23 <(list_files "$work") <(printf '%s\n' "$unlisted_setup_files" | sed '/^$/d'); }
if ! diff <(list_files "$expected_files") <(left_files) > "$capture/list.diff"; then
  fail "the files left in the working directory differ (< expected, > actual):"
  grep '^[<>]' "$capture/list.diff"
fi
while IFS= read -r file; do
  if [ -f "$work/$file" ] && ! cmp -s "$expected_files/$file" "$work/$file"; then
    fail "file $file differs"
    show_diff "$expected_files/$file" "$work/$file" "$file"
  fi
done < <(list_files "$expected_files")

exit "$failed"
