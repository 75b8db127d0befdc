#!/usr/bin/env bash
# Speed and memory of the whole program on batch input files of growing size,
# against the numerics alone for the same plans.
#
#   bench/whole_program.sh [BUILD_DIR] [SIZES...]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench && cmake --build
# --preset bench); SIZES default to 1000 10000 100000 1000000 plans. For each
# size a deterministic generator writes a batch input file; the program runs
# on it with "B" and the file's base name on standard input, its console going
# to /dev/null and its report file to a scratch directory. Reported: the best
# wall time of a few runs, the time per plan, the peak resident set size (the
# median over the runs, and its range: identical runs differ by some 10 %, as
# the pages of the shared libraries that count as resident vary), the time the
# numerics alone take for the same plans (varnoke_levels_only), and the ratio
# of the two.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)

program="$build/varnoke"
levels_only="$build/bench/varnoke_levels_only"
for tool in "$program" "$levels_only"; do
  [ -x "$tool" ] || { echo "missing $tool: build with the bench preset first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }

work="$(mktemp -d /tmp/varnoke-whole.XXXXXX)"
trap 'rm -rf "$work"' EXIT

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

# One run of the program on base name $1: prints "seconds max_rss_kb".
run_program_once() {
  local start stop
  start=$(now)
  (cd "$work" && printf 'B\n%s\n' "$1" | /usr/bin/time -f '%M' -o "$work/rss" "$program" > /dev/null)
  stop=$(now)
  echo "$(awk -v a="$start" -v b="$stop" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/rss")"
}

runs_for() {
  if [ "$1" -le 10000 ]; then echo 5; else echo 3; fi
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)) }'; }

printf '%10s %10s %12s %8s %12s %12s %7s\n' plans wall_s us_per_plan rss_kb rss_range_kb numerics_s ratio
for size in "${sizes[@]}"; do
  base="p$size"
  write_batch_file "$size" "$base"
  runs=$(runs_for "$size")
  best=""
  rss_all=()
  for ((r = 0; r < runs; r++)); do
    read -r seconds rss < <(run_program_once "$base")
    if [ -z "$best" ] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }'; then best=$seconds; fi
    rss_all+=("$rss")
  done
  rss_median=$(printf '%s\n' "${rss_all[@]}" | median)
  rss_range="$(printf '%s\n' "${rss_all[@]}" | sort -n | head -1)-$(printf '%s\n' "${rss_all[@]}" | sort -n | tail -1)"
  # The report must hold one UQL line per plan, or the run did not do its job.
  reported=$(grep -c 'UQL is' "$work/$base.out" || true)
  [ "$reported" -eq "$size" ] || { echo "report of $base holds $reported plans, not $size" >&2; exit 1; }
  rm -f "$work/$base.out"

  numerics=""
  for ((r = 0; r < runs; r++)); do
    seconds=$("$levels_only" "$work/$base.inp" | awk '{ print $4 }')
    if [ -z "$numerics" ] || awk -v s="$seconds" -v b="$numerics" 'BEGIN { exit !(s < b) }'; then numerics=$seconds; fi
  done
  rm -f "$work/$base.inp"

  awk -v p="$size" -v w="$best" -v m="$rss_median" -v range="$rss_range" -v c="$numerics" \
    'BEGIN { printf "%10d %10.4f %12.3f %8d %12s %12.4f %7.3f\n", p, w, w / p * 1e6, m, range, c, w / c }'
done
