#!/usr/bin/env bash
# Speed and memory of the whole program on batch input files of growing size,
# against the numerics alone for the same plans, on one thread and on all.
#
#   bench/whole_program.sh [BUILD_DIR] [SIZES...]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench && cmake --build
# --preset bench); SIZES default to 1000 10000 100000 1000000 10000000 plans.
# For each size a deterministic generator writes a batch input file; the
# program runs on it with "B" and the file's base name on standard input, its
# console going to /dev/null and its report to a new file in a scratch
# directory each time, with one thread and with all the processors this script may run
# on (its CPU affinity, as the program counts them). The one-thread runs are
# pinned to one processor with taskset (BENCH_CPU, default the last one
# allowed), so that the program sees one processor and the scheduler does not
# move it; the all-thread runs get the whole affinity mask.
#
# Reported per size and thread count: the best wall time of five runs (one
# at 10^7 plans), the time per plan, the peak resident set size (the median
# over the runs and its range), the best time of the numerics alone for the
# same plans on as many threads (varnoke_levels_only), run by turns with the
# program, and the ratio of the two.
# Then, in one block: the ratio at 10^5 and 10^6 plans with one thread, the
# speed-up of all threads over one at every size (and that of the numerics
# alone, the bound that the machine sets, with the share of it that the
# program reached), the spread of the peak memory over the sizes for each
# thread count, and the machine's load before and after.
#
# BENCH_LOAD=N starts N busy processes of its own (shell loops that never
# sleep, free to run on any allowed processor) for the whole measurement and
# ends them at the end: a competing load on a machine that is otherwise
# quiet, which the program and the numerics alone meet alike.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build/bench}")"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000 10000000)

program="$build/varnoke"
levels_only="$build/bench/varnoke_levels_only"
for tool in "$program" "$levels_only"; do
  [ -x "$tool" ] || { echo "missing $tool: build with the bench preset first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }

all_threads=$(nproc)
allowed=$(taskset -pc $$ | sed 's/.*: //')
single_cpu="${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -1 | sed 's/.*-//')}"

work="$(mktemp -d /tmp/varnoke-whole.XXXXXX)"
load_pids=()
end_load() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  load_pids=()
}
trap 'end_load; rm -rf "$work"' EXIT
load=${BENCH_LOAD:-0}
[[ "$load" =~ ^[0-9]+$ ]] || { echo "BENCH_LOAD must be a number of processes" >&2; exit 2; }
# Writes a batch input file of $1 plans named $2.inp whose report is $2.out.
# Park-Miller minimal standard generator: every product stays below 2^53, so
# any awk gives the same file. Plans: n from 1 to 5000 (half up to 200, three
# in ten from 201 to 1000, the rest from 1001 to 5000); accept numbers mostly
# small (six in ten below 6, three in ten up to n/10, one in ten anywhere in
# 0..n-1); yield fractions from 0.75 to 0.99, most often 0.95 and 0.99.
write_batch_file() {
  awk -v plans="$1" -v base="$2" 'BEGIN {
    seed = 20240611
    print base
    for (i = 1; i <= plans; i++) {
      u = uniform()
      if (u < 0.5) n = 1 + int(uniform() * 200)
      else if (u < 0.8) n = 201 + int(uniform() * 800)
      else n = 1001 + int(uniform() * 4000)
      v = uniform()
      if (v < 0.6) ac = int(uniform() * (n < 6 ? n : 6))
      else if (v < 0.9) ac = int(uniform() * (int(n / 10) + 1))
      else ac = int(uniform() * n)
      if (ac > n - 1) ac = n - 1
      w = uniform()
      if (w < 0.35) y = "0.95"
      else if (w < 0.6) y = "0.99"
      else if (w < 0.75) y = "0.90"
      else if (w < 0.85) y = "0.80"
      else if (w < 0.95) y = "0.75"
      else y = "0.85"
      print n; print ac; print y
      print (i < plans ? "y" : "n")
    }
  }
  function uniform() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }' > "$work/$2.inp"
}

now() { echo "$EPOCHREALTIME"; }

# Runs a command pinned as the thread count says: taskset to one processor
# for 1, the whole affinity mask otherwise.
pinned() {  # threads command...
  local threads=$1
  shift
  if [ "$threads" -eq 1 ]; then taskset -c "$single_cpu" "$@"; else taskset -c "$allowed" "$@"; fi
}

# One run of the program on base name $1 with $2 threads: prints
# "seconds max_rss_kb".
run_program_once() {
  local start stop
  start=$(now)
  (cd "$work" && printf 'B\n%s\n' "$1" |
    VARNOKE_THREADS=$2 pinned "$2" /usr/bin/time -f '%M' -o "$work/rss" "$program" > /dev/null)
  stop=$(now)
  echo "$(awk -v a="$start" -v b="$stop" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/rss")"
}

# Five runs up to 10^6 plans: the peak memory of a run on many processors is
# read from the kernel's per-processor counters, which may lag the truth by
# some hundreds of kilobytes, and the median of five steadies it.
runs_for() {
  if [ "$1" -le 1000000 ]; then echo 5; else echo 1; fi
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)) }'; }
smaller() { awk -v s="$1" -v b="$2" 'BEGIN { exit !(b == "" || s < b) }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 0; i < load; i++)); do
  (while :; do :; done) &
  load_pids+=($!)
done
results="$work/results"
: > "$results"
printf '%10s %7s %10s %12s %8s %14s %12s %7s\n' plans threads wall_s us_per_plan rss_kb rss_range_kb numerics_s ratio
for size in "${sizes[@]}"; do
  base=batch  # at most eight characters, as the program cuts names
  write_batch_file "$size" "$base"
  runs=$(runs_for "$size")
  for threads in 1 "$all_threads"; do
    best=""
    numerics=""
    rss_all=()
    # The program and the numerics alone by turns, so that both meet the
    # same load on a shared machine.
    for ((r = 0; r < runs; r++)); do
      read -r seconds rss < <(run_program_once "$base" "$threads")
      if smaller "$seconds" "$best"; then best=$seconds; fi
      rss_all+=("$rss")
      # The report must hold one UQL line per plan, or the run did not do its
      # job; each run writes a new report, as a first run does.
      reported=$(grep -c 'UQL is' "$work/$base.out" || true)
      [ "$reported" -eq "$size" ] || { echo "report of $base holds $reported plans, not $size" >&2; exit 1; }
      rm -f "$work/$base.out"
      seconds=$(pinned "$threads" "$levels_only" "$work/$base.inp" "$threads" | awk '{ print $4 }')
      if smaller "$seconds" "$numerics"; then numerics=$seconds; fi
    done
    rss_median=$(printf '%s\n' "${rss_all[@]}" | median)
    rss_range="$(printf '%s\n' "${rss_all[@]}" | sort -n | head -1)-$(printf '%s\n' "${rss_all[@]}" | sort -n | tail -1)"
    echo "$size $threads $best $rss_median $numerics" >> "$results"
    awk -v p="$size" -v t="$threads" -v w="$best" -v m="$rss_median" -v range="$rss_range" -v c="$numerics" \
      'BEGIN { printf "%10d %7d %10.4f %12.3f %8d %14s %12.4f %7.3f\n", p, t, w, w / p * 1e6, m, range, c, w / c }'
  done
  rm -f "$work/$base.inp"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
end_load

echo
echo "processors: $all_threads (affinity $allowed; one-thread runs on processor $single_cpu);" \
  "busy processes started: $load; load average before $load_before, after $load_after"
awk -v all="$all_threads" '
  { wall[$1, $2] = $3; rss[$1, $2] = $4; num[$1, $2] = $5; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
  END {
    for (i = 1; i <= n; i++) {
      p = order[i]
      if (p == 100000 || p == 1000000)
        printf "whole run / numerics alone, one thread, %d plans: %.3f (target at most 1.3)\n", p, wall[p, 1] / num[p, 1]
    }
    for (i = 1; i <= n; i++) {
      p = order[i]
      whole = wall[p, 1] / wall[p, all]
      alone = num[p, 1] / num[p, all]
      printf "speed-up of %d threads over one, %d plans: %.2f (numerics alone: %.2f; share %.2f)%s\n", all, p,
        whole, alone, whole / alone, (p >= 100000 ? " (target: share at least 0.8)" : "")
    }
    for (t = 1; t <= 2; t++) {
      threads = t == 1 ? 1 : all
      lo = ""; hi = ""
      for (i = 1; i <= n; i++) {
        m = rss[order[i], threads]
        if (lo == "" || m < lo) lo = m
        if (hi == "" || m > hi) hi = m
      }
      printf "peak memory with %d thread(s) over all sizes: %d to %d KB, spread %.1f %% (target within 10 %%)\n",
        threads, lo, hi, (hi - lo) / lo * 100
    }
  }' "$results"
