#!/usr/bin/env bash
# varnoke is built on the standard library alone: its binary must hold no
# symbol of Boost (the companion's exact numerics are a library of their own).
set -euo pipefail
program=$1
symbols=$(nm -C "$program")
[ -n "$symbols" ] || { echo "no symbols read from $program" >&2; exit 1; }
if grep -q 'boost::' <<<"$symbols"; then
    echo "$program holds Boost symbols:" >&2
    grep 'boost::' <<<"$symbols" | head -n 5 >&2
    exit 1
fi
