#!/usr/bin/env python3
"""Exact rational values of the beta-binomial quantities of the Bayesian
numerics, for tests/numerics/exact/bayes/beta_binomial_test.cpp.

With rational shapes alpha, beta the beta-binomial probabilities are rational,
  P(Y = k) = C(m, k) (alpha)_k (beta)_(m-k) / (alpha + beta)_m,
with (x)_j the rising factorial; with integer shapes and a rational x the
beta tails are too,
  I_x(s, t) = P(Bin(s + t - 1, x) >= s).
Everything is summed in fractions.Fraction and only the final logs are taken,
at 40 digits with the decimal module.

Run from this folder: python3 exact_beta_binomial.py
Writes beta_binomial_lot.tsv (the lot's three regions and mean),
beta_binomial_pmf.tsv (whole supports) and plan_through_prior.tsv.
"""

from decimal import Decimal, getcontext
from fractions import Fraction as F
from math import comb

getcontext().prec = 40


def ln(q):
    if q == 0:
        return "-inf"
    return format(Decimal(q.numerator).ln() - Decimal(q.denominator).ln(), ".25e")


def rising(x, j):
    r = F(1)
    for i in range(j):
        r *= x + i
    return r


def pmf(m, alpha, beta):
    total = rising(alpha + beta, m)
    return [comb(m, k) * rising(alpha, k) * rising(beta, m - k) / total for k in range(m + 1)]


def tail_lower(s, t, x):
    """I_x(s, t) for integer s, t >= 1."""
    n = s + t - 1
    return sum(comb(n, j) * x ** j * (1 - x) ** (n - j) for j in range(s, n + 1))


def text(q):
    return "%d/%d" % (q.numerator, q.denominator) if q.denominator != 1 else str(q.numerator)


def lots():
    shapes = [(F(1), F(1)), (F(1, 2), F(3, 2)), (F(5, 4), F(28, 5)), (F(2), F(30)), (F(7, 2), F(1, 3)),
              (F(31, 25), F(3561, 100))]
    cases = []
    for m, found, good, bad in [(0, 0, 0, 0), (1, 0, 0, 0), (70, 0, 5, 15), (70, 2, 5, 15), (70, 6, 5, 15),
                                (170, 1, 3, 60), (150, 0, 20, 20), (200, 4, 9, 30)]:
        for alpha, beta in shapes:
            cases.append((m, alpha, beta, found, good, bad))
    with open("beta_binomial_lot.tsv", "w") as out, open("beta_binomial_pmf.tsv", "w") as pmf_out:
        out.write("m\talpha\tbeta\tfound\tgood_at_most\tbad_above\tlog_good\tlog_between\tlog_bad\tmean\n")
        pmf_out.write("m\talpha\tbeta\tk\tlog_pmf\n")
        for m, alpha, beta, found, good, bad in cases:
            p = pmf(m, alpha, beta)
            assert sum(p) == 1
            g = sum(p[k] for k in range(m + 1) if found + k <= good)
            b = sum(p[k] for k in range(m + 1) if found + k > bad)
            mean = found + sum(k * p[k] for k in range(m + 1))
            out.write("%d\t%r\t%r\t%d\t%d\t%d\t%s\t%s\t%s\t%r\n" % (
                m, float(alpha), float(beta), found, good, bad, ln(g), ln(1 - g - b), ln(b), float(mean)))
            if found == 0 and m in (70, 170):
                for k in range(m + 1):
                    pmf_out.write("%d\t%r\t%r\t%d\t%s\n" % (m, float(alpha), float(beta), k, ln(p[k])))


def plans():
    with open("plan_through_prior.tsv", "w") as out:
        out.write("n\tc\ta\tb\taql\trql\tlog_accept\tlog_reject\t"
                  "acc_below_aql\tacc_between\tacc_above_rql\tacc_below_rql\t"
                  "rej_below_aql\trej_between\trej_above_rql\trej_below_rql\n")
        for a, b in [(1, 1), (2, 9), (1, 13), (3, 40)]:
            for n, c in [(1, 0), (19, 0), (30, 1), (50, 2), (60, 5), (40, 39)]:
                for aql, rql in [(F(1, 20), F(3, 20)), (F(1, 100), F(1, 10))]:
                    w = pmf(n, F(a), F(b))
                    below_aql = [tail_lower(a + d, b + n - d, aql) for d in range(n + 1)]
                    below_rql = [tail_lower(a + d, b + n - d, rql) for d in range(n + 1)]

                    def regions(ds):
                        total = sum(w[d] for d in ds)
                        ba = sum(w[d] * below_aql[d] for d in ds) / total
                        br = sum(w[d] * below_rql[d] for d in ds) / total
                        return [ln(ba), ln(br - ba), ln(1 - br), ln(br)]

                    accepted = range(0, c + 1)
                    rejected = range(c + 1, n + 1)
                    out.write("\t".join([str(n), str(c), str(a), str(b), repr(float(aql)), repr(float(rql)),
                                         ln(sum(w[d] for d in accepted)), ln(sum(w[d] for d in rejected))] +
                                        regions(accepted) + regions(rejected)) + "\n")


if __name__ == "__main__":
    lots()
    plans()
