#!/usr/bin/env python3
"""`varnoke-plan standard` run for real: the text a user reads for a lot of
2000 at level II and AQL 0.65 under normal, tightened and reduced inspection,
the three side by side (--scheme), and a look-up that follows an arrow to a
sample larger than the lot. The key lines are checked in order; the printed
probabilities and levels against the binomial OC computed here.

Usage: standard_transcript_test.py VARNOKE_PLAN
"""

import math
import re
import subprocess
import sys


def binomial_cdf(c, n, p):
    return sum(math.comb(n, k) * p**k * (1 - p) ** (n - k) for k in range(c + 1))


def run(program, *arguments):
    done = subprocess.run([program, "standard", *arguments], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0 and done.stderr == "", (arguments, done.returncode, done.stderr)
    return done.stdout


def lines_in_order(text, expected, what):
    """Each expected line is a whole line of `text`, after the one before it."""
    lines = text.split("\n")
    at = 0
    for line in expected:
        try:
            at = lines.index(line, at) + 1
        except ValueError:
            raise AssertionError("%s: %r not found (in order) in:\n%s" % (what, line, text))


def check_block(text, n, ac, what):
    """The block's Pa at the AQL of 0.65 % and its AQL and UQL against the OC of n/ac."""
    # The standard's AQL index is on the screen: the plan's levels are named by their probabilities.
    levels = re.search(r"  Quality at Pa = 0\.95: ([0-9.]+) %, at Pa = 0\.5 \(IQL\): ([0-9.]+) %, "
                       r"at Pa = 0\.05: ([0-9.]+) %\n"
                       r"  Pa at the AQL of 0\.650 %: ([0-9.]+)\n", text)
    assert levels, "%s: no levels in:\n%s" % (what, text)
    aql, _iql, uql, pa = (float(v) for v in levels.groups())
    assert abs(pa - binomial_cdf(ac, n, 0.0065)) < 0.5e-4, (what, pa)
    # Four significant digits: the OC at the printed level is the yield within that rounding.
    slope = lambda p: abs(binomial_cdf(ac, n, p * 1.0001 / 100) - binomial_cdf(ac, n, p / 100)) / 1e-4
    assert abs(binomial_cdf(ac, n, aql / 100) - 0.95) < 6e-4 * slope(aql), (what, aql)
    assert abs(binomial_cdf(ac, n, uql / 100) - 0.05) < 6e-4 * slope(uql), (what, uql)


HEADER = "Lot of 2000, inspection level II, AQL 0.65: code letter K (MIL-STD-105E)"
NORMAL = ["normal inspection, single sampling: sample 125, Ac 2, Re 3", "  Plan for curve: 125/2/3"]
TIGHTENED = ["tightened inspection, single sampling: sample 125, Ac 1, Re 2", "  Plan for curve: 125/1/2"]
REDUCED = ["reduced inspection, single sampling: sample 50, Ac 1, Re 3",
           "  With more than 1 and fewer than 3 nonconforming the lot is accepted, but normal",
           "  inspection is reinstated; the levels count acceptance at <= 1 only.",
           "  Plan for curve: 50/1/2"]


def main():
    program = sys.argv[1]
    common = ["--lot", "2000", "--level", "II", "--aql", "0.65"]
    for inspection, expected, n, ac in (("normal", NORMAL, 125, 2), ("tightened", TIGHTENED, 125, 1),
                                        ("reduced", REDUCED, 50, 1)):
        text = run(program, *common, "--inspection", inspection)
        lines_in_order(text, [HEADER, ""] + expected, inspection)
        assert "arrow" not in text and "every unit" not in text, text
        check_block(text, n, ac, inspection)

    scheme = run(program, *common, "--scheme")
    lines_in_order(scheme, [HEADER, ""] + NORMAL + [""] + TIGHTENED + [""] + REDUCED, "--scheme")
    assert scheme.count("code letter K") == 1, scheme
    blocks = scheme.split("\n\n")[1:]
    assert len(blocks) == 3, scheme
    for block, (n, ac) in zip(blocks, ((125, 2), (125, 1), (50, 1))):
        check_block(block + "\n", n, ac, "--scheme")

    # Letter F has no plan at 0.10: the arrow leads down to K's 125 units, more than the lot.
    arrow = run(program, "--lot", "100", "--aql", "0.10")
    lines_in_order(arrow, ["Lot of 100, inspection level II, AQL 0.10: code letter F (MIL-STD-105E)", "",
                           "normal inspection, single sampling: sample 125, Ac 0, Re 1",
                           "  An arrow of the table was followed: the plan of code letter K is used.",
                           "  The sample is at least the lot of 100: inspect every unit (100 % inspection).",
                           "  Plan for curve: 125/0/1"], "arrow")
    print("standard's text checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
