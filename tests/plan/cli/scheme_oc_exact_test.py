#!/usr/bin/env python3
"""`varnoke-plan standard --scheme-oc --json` run for real, its numbers against
exact rational arithmetic (Python's fractions): the plans' probabilities of
acceptance at a rational quality, the chain of the switching rules written
from their wording (the decisions of the last four lots on normal inspection;
the run of acceptances on tightened), its stationary distribution and the
expected lots until discontinuation solved exactly; and the single plan with
the scheme's two risk points against a search of every n.

Usage: scheme_oc_exact_test.py VARNOKE_PLAN
"""

import json
import math
import subprocess
import sys
from fractions import Fraction


def run(program, *arguments):
    done = subprocess.run([program, "standard", *arguments, "--json"], capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0 and done.stderr == "", (arguments, done.returncode, done.stderr)
    return json.loads(done.stdout)


def binomial_pmf(n, p, k):
    return math.comb(n, k) * p**k * (1 - p) ** (n - k)


def acceptance(stages, p):
    """P(accept), P(reject), ASN of a plan of stages [(n, ac, re)] at p, exactly."""
    undecided = {0: Fraction(1)}
    accept = reject = asn = Fraction(0)
    for n, ac, re in stages:
        asn += n * sum(undecided.values())
        following = {}
        for found, weight in undecided.items():
            for k in range(n + 1):
                w = weight * binomial_pmf(n, p, k)
                if found + k <= ac:
                    accept += w
                elif found + k >= re:
                    reject += w
                else:
                    following[found + k] = following.get(found + k, 0) + w
        undecided = following
    return accept, reject, asn


def solve(rows, right):
    """Gauss-Jordan elimination of exact rows (a list of lists) against `right`."""
    n = len(rows)
    a = [row[:] + [right[i]] for i, row in enumerate(rows)]
    for c in range(n):
        pivot = next(r for r in range(c, n) if a[r][c] != 0)
        a[c], a[pivot] = a[pivot], a[c]
        for r in range(n):
            if r != c and a[r][c] != 0:
                f = a[r][c] / a[c][c]
                a[r] = [x - f * y for x, y in zip(a[r], a[c])]
    return [a[i][n] / a[i][i] for i in range(n)]


HISTORIES = [(length, bits) for length in range(5) for bits in range(1 << length)]


def after(history, rejected):
    length, bits = history
    kept = min(length + 1, 4)
    return (kept, ((bits << 1) | rejected) & ((1 << kept) - 1))


def long_run(normal, tightened):
    """Long-run Pa, fraction on normal and ASN of the rules' chain, exactly."""
    states = [("n", h) for h in HISTORIES] + [("t", j) for j in range(5)]
    index = {s: i for i, s in enumerate(states)}
    size = len(states)
    p = [[Fraction(0)] * size for _ in range(size)]
    for h in HISTORIES:
        i = index[("n", h)]
        p[i][index[("n", after(h, 0))]] += normal[0]
        p[i][index[("t", 0)] if h[1] != 0 else index[("n", after(h, 1))]] += normal[1]
    for j in range(5):
        i = index[("t", j)]
        p[i][index[("t", j + 1)] if j + 1 < 5 else index[("n", (0, 0))]] += tightened[0]
        p[i][index[("t", 0)]] += tightened[1]
    # pi (P - I) = 0 with sum pi = 1: the transposed system, one equation replaced.
    rows = [[p[j][i] - (1 if i == j else 0) for j in range(size)] for i in range(size)]
    rows[-1] = [Fraction(1)] * size
    pi = solve(rows, [Fraction(0)] * (size - 1) + [Fraction(1)])
    on_normal = sum(pi[index[("n", h)]] for h in HISTORIES)
    pa = sum(w * (normal[0] if s[0] == "n" else tightened[0]) for w, s in zip(pi, states))
    asn = sum(w * (normal[2] if s[0] == "n" else tightened[2]) for w, s in zip(pi, states))
    return pa, on_normal, asn


def lots_until_discontinued(normal, tightened):
    """Expected lots from the start until 10 consecutive lots on tightened, exactly."""
    states = [("n", h) for h in HISTORIES] + [("t", m, j) for m in range(10) for j in range(5)]
    index = {s: i for i, s in enumerate(states)}
    size = len(states)
    q = [[Fraction(0)] * size for _ in range(size)]
    for h in HISTORIES:
        i = index[("n", h)]
        q[i][index[("n", after(h, 0))]] += normal[0]
        q[i][index[("t", 0, 0)] if h[1] != 0 else index[("n", after(h, 1))]] += normal[1]
    for m in range(10):
        for j in range(5):
            i = index[("t", m, j)]
            if j + 1 == 5:
                q[i][index[("n", (0, 0))]] += tightened[0]
            elif m + 1 < 10:
                q[i][index[("t", m + 1, j + 1)]] += tightened[0]
            if m + 1 < 10:
                q[i][index[("t", m + 1, 0)]] += tightened[1]
    rows = [[(1 if i == j else 0) - q[i][j] for j in range(size)] for i in range(size)]
    return solve(rows, [Fraction(1)] * size)[index[("n", (0, 0))]]


def plan_of(document):
    return [(s["n"], s["ac"], s["re"]) for s in document["stages"]]


def check_scheme(program, arguments, percents):
    doc = run(program, *arguments, "--scheme-oc", "--at", ",".join(str(p) for p in percents))
    normal, tightened = plan_of(doc["normal"]), plan_of(doc["tightened"])
    assert doc["scheme"]["points"][0]["percent"] == percents[0], doc["scheme"]["points"][0]
    for point, percent in zip(doc["scheme"]["points"], percents):
        p = Fraction(percent) / 100
        on, ot = acceptance(normal, p), acceptance(tightened, p)
        pa, on_normal, asn = long_run(on, ot)
        what = "%s at %s %%" % (" ".join(arguments), percent)
        assert abs(point["pa"] - float(pa)) < 1e-13, (what, point["pa"], float(pa))
        assert abs(point["normal"] - float(on_normal)) < 1e-13, (what, point["normal"], float(on_normal))
        assert abs(point["tightened"] - float(1 - on_normal)) < 1e-13, (what, point["tightened"])
        assert abs(point["asn"] - float(asn)) < 1e-11 * float(asn), (what, point["asn"], float(asn))
        assert abs(point["pa_normal"] - float(on[0])) < 1e-14, what
        lots = float(lots_until_discontinued(on, ot))
        assert abs(point["lots_until_discontinued"] - lots) < 1e-11 * lots, (what, point, lots)
    return doc


def smallest_single_plan(p1, p2, risk):
    """The smallest n (then ac) with Pa(p1) >= 1 - risk and Pa(p2) <= risk, by trying every n."""
    for n in range(1, 2000):
        for ac in range(n):
            pa2 = sum(binomial_pmf(n, p2, k) for k in range(ac + 1))
            if pa2 > risk:
                break
            if sum(binomial_pmf(n, p1, k) for k in range(ac + 1)) >= 1 - risk:
                return n, ac
    raise AssertionError("no plan below 2000")


def main():
    program = sys.argv[1]
    # Code letter K at AQL 1.0: single plans 125/3 and 125/2.
    single = check_scheme(program, ["--lot", "2000", "--aql", "1.0"], [0.5, 1, 2, 4])
    # Code letter H at AQL 6.5, multiple sampling (Tables IV-A, IV-B): seven stages of 13.
    check_scheme(program, ["--lot", "400", "--aql", "6.5", "--stages", "7"], [6.5, 10, 15])
    # The scheme's levels: Pa there is the yield, 0.5, 1 - yield.
    levels = single["scheme"]["levels"]
    at_levels = run(program, "--lot", "2000", "--aql", "1.0", "--scheme-oc", "--at",
                    ",".join(repr(levels[k]) for k in ("aql", "iql", "uql")))["scheme"]["points"]
    for point, target in zip(at_levels, (0.95, 0.5, 0.05)):
        assert abs(point["pa"] - target) < 1e-9, (point, target)
    # The single plan with the same two risk points, found here by trying every n.
    n, ac = smallest_single_plan(levels["aql"] / 100, levels["uql"] / 100, 0.05)
    equivalent = single["equivalent_single_plan"]
    assert (equivalent["n"], equivalent["ac"]) == (n, ac), (equivalent, n, ac)
    print("ok: the scheme of K 1.0 (single) and H 6.5 (multiple) against exact fractions; equivalent plan",
          n, ac)


if __name__ == "__main__":
    main()
