#!/usr/bin/env bash
# Runs a batch of 1,000 plans under valgrind memcheck, on one thread and on
# four (the threads' ring of plans, whatever the machine's processors); any
# memory error or leak fails. Exits 77 (a skipped test) when valgrind is not installed.
# Usage: memcheck_batch.sh PROGRAM
set -uo pipefail

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed (tools/install-deps --all installs it): skipped"
  exit 77
fi
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# 1,000 plans that reach every branch of the evaluation: the closed forms
# (ac = 0, ac = n - 1, n = 1), small and large samples, accept numbers out of
# range and yield fractions at and beyond both limits.
plans=1000
{
  echo memcheck
  for ((i = 0; i < plans; i++)); do
    n=$(( (i * 37) % 500 + 1 ))
    case $(( i % 5 )) in
      0) ac=0 ;;
      1) ac=$(( n - 1 )) ;;
      2) ac=$(( n / 3 )) ;;
      3) ac=$(( n + 5 )) ;;
      *) ac=$(( i % 7 )) ;;
    esac
    yields=(0.95 0.75 0.99 0.5 0.9 1.2 0.875)
    echo "$n"; echo "$ac"; echo "${yields[$(( i % 7 ))]}"
    if (( i + 1 < plans )); then echo y; else echo n; fi
  done
} > plans.inp

for threads in 1 4; do
  printf 'b\nplans\n' | VARNOKE_THREADS=$threads valgrind --quiet --error-exitcode=1 --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all "$program" > console.txt
  status=$?
  if [ "$status" != 0 ]; then
    echo "valgrind or the program failed with status $status on $threads thread(s)"
    exit 1
  fi
  evaluated=$(grep -c 'calculations for the current single-stage plan are complete' console.txt)
  if [ "$evaluated" != "$plans" ]; then
    echo "expected $plans plans evaluated on $threads thread(s), found $evaluated"
    exit 1
  fi
done
echo "$plans plans clean under valgrind memcheck on 1 and 4 threads"
