#!/usr/bin/env bash
# Load test of `varnoke-plan serve`, on loopback only: starts the server on a
# free port of 127.0.0.1, sends N requests from CLIENTS concurrent clients,
# then 4N more, then N again beside hostile clients (slow heads, request
# lines of a megabyte, smuggled requests, range floods, answers at the time
# limit: serve_load.cpp), and reports the requests per second, the latency
# percentiles and failures of the ordinary requests, what the hostile ones
# got, and the server's resident memory after each round and at its peak.
# Bounded: a fixed number of requests, and each round stops after
# ROUND_SECONDS.
#
# Usage: bench/serve_load.sh BUILD_DIR [N] [CLIENTS]
#   BUILD_DIR holds varnoke-plan and bench/serve_load (the bench preset:
#   build/bench).
set -euo pipefail
build=${1:?usage: serve_load.sh BUILD_DIR [N] [CLIENTS]}
n=${2:-20000}
clients=${3:-32}
round_seconds=${ROUND_SECONDS:-300}

out=$(mktemp)
"$build/varnoke-plan" serve --host 127.0.0.1 --port 0 --quiet >"$out" &
server=$!
trap 'kill -TERM $server 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 100); do grep -q '^Serving' "$out" && break; sleep 0.05; done
port=$(sed -n 's|^Serving the classroom page at http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$out")
[ -n "$port" ] || { echo "serve_load: the server printed no address" >&2; exit 1; }

rss() { awk '/^VmRSS/ {print $2}' "/proc/$server/status"; }
peak() { awk '/^VmHWM/ {print $2}' "/proc/$server/status"; }

echo "server pid $server on 127.0.0.1:$port; resident at start $(rss) KB"
timeout "$round_seconds" "$build/bench/serve_load" "$port" "$clients" "$n"
after_n=$(rss)
echo "resident after $n requests: $after_n KB"
timeout "$round_seconds" "$build/bench/serve_load" "$port" "$clients" $((4 * n))
after_4n=$(rss)
echo "resident after $((4 * n)) more requests: $after_4n KB; peak $(peak) KB"
hostile_status=0
timeout "$round_seconds" "$build/bench/serve_load" "$port" "$clients" "$n" --hostile || hostile_status=$?
after_hostile=$(rss)
peak_hostile=$(peak)
echo "resident after $n requests beside hostile clients: $after_hostile KB; peak $peak_hostile KB"

kill -TERM "$server"
wait "$server"
status=$?
trap 'rm -f "$out"' EXIT
echo "server stopped by SIGTERM with status $status"
# Memory must not grow with the number of requests: allow 10 % for the
# allocator's own slack; hostile clients may cost their connections' buffers
# (16 slow heads of a few lines each), no more than a few megabytes.
if [ "$after_4n" -gt $((after_n + after_n / 10)) ]; then
  echo "serve_load: resident memory grew from $after_n KB to $after_4n KB" >&2
  exit 1
fi
if [ "$peak_hostile" -gt $((after_4n + 8192)) ]; then
  echo "serve_load: beside hostile clients the peak of resident memory reached $peak_hostile KB" >&2
  exit 1
fi
exit "$hostile_status"
