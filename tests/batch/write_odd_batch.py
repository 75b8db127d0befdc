#!/usr/bin/env python3
"""Writes a batch input file whose answers are odd at the level of lines and
bytes: empty answers (the plan before is the default), words, signs, blanks,
hexadecimal and exponent numbers, infinity and not-a-number, carriage
returns, NUL bytes, lines longer than an answer line (cut into several
answers), and no line end at the very end. The report's base name comes
first; the replies are mostly "y", sometimes empty or odd, never one that
starts with n or N before the last. No answer starts with n or N either,
since a long line shifts the answers after it, and any of them may be read
as a reply.

    write_odd_batch.py PLANS SEED > plans.inp
"""
import random
import sys

plans, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
out = sys.stdout.buffer


def odd(kind):
    choice = rng.random()
    if choice < 0.08:
        return b""
    if choice < 0.11:
        return rng.choice([b"words", b"  ", b"\t", b"\r", b"-", b"+", b".", b"e5"])
    if choice < 0.13:
        return rng.choice([b"0x1f", b"0X10", b"1e2", b"+7", b" -3", b"\t12", b"2.5e1", b"inf", b" nan", b"-inf"])
    if choice < 0.15:
        return rng.choice([b"12\x0034", b"\x0012", b"40\r", b"7 8"])
    if choice < 0.16:
        return b"9" * rng.randint(70, 200)  # several answers in one line
    if kind == "n":
        return str(rng.choice([rng.randint(1, 300), rng.randint(1, 3000), rng.randint(-5, 5)])).encode()
    if kind == "ac":
        return str(rng.choice([rng.randint(0, 6), rng.randint(0, 100), rng.randint(-3, 4000)])).encode()
    return rng.choice([b"0.95", b"0.99", b"0.9", b"0.75", b"0.5", b"1.5", b"0.950000000000000000001", b".8"])


out.write(b"plans\n")
for i in range(plans):
    for kind in ("n", "ac", "yield"):
        out.write(odd(kind) + b"\n")
    if i < plans - 1:
        out.write(rng.choice([b"y\n"] * 20 + [b"\n", b"Y\n", b"yes\n", b"\r\n", b"\x00n\n", b" n\n"]))
    else:
        out.write(b"y")  # the answers end at the next plan's first question, without a line end
