#!/usr/bin/env python3
"""The logs of the beta tails of beta_tails.tsv (R's pbeta) again, at 50
significant digits with Python's decimal module, so that the tests know where
R's double-precision values are right.

Method: the continued fraction of the incomplete beta function,
  I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) / (1 + d1 / (1 + d2 / (1 + ...))),
  d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)),
  d(2m)   =  m (b - m) x / ((a + 2m - 1)(a + 2m)),
(Abramowitz and Stegun 26.5.8) for x < (a + 1)/(a + b + 2), else on
Beta(b, a) at 1 - x; the other tail as 1 minus this one, at 50 digits.
ln Gamma by Stirling's series (with Bernoulli numbers from fractions) after
shifting the argument above 60. For integer shapes the script also sums the
binomial form I_x(a, b) = P(Bin(a + b - 1, x) >= a) exactly where it has
few terms, as a check of the fraction.

Run from this folder: python3 beta_tails_precise.py (reads beta_tails.tsv,
writes beta_tails_precise.tsv).
"""

from decimal import Decimal, getcontext
from fractions import Fraction
import math

getcontext().prec = 60
SHIFT = 60


def bernoulli(count):
    """B_0 ... B_count as fractions."""
    b = [Fraction(0)] * (count + 1)
    for m in range(count + 1):
        a = [Fraction(0)] * (m + 1)
        for j in range(m + 1):
            a[j] = Fraction(1, j + 1)
            for k in range(j, 0, -1):
                a[k - 1] = k * (a[k - 1] - a[k])
        b[m] = a[0]
    return b


B = bernoulli(40)
HALF_LOG_2PI = (Decimal(2) * Decimal("3.14159265358979323846264338327950288419716939937510582097494")).ln() / 2


def dec(value):
    f = Fraction(value)
    return Decimal(f.numerator) / Decimal(f.denominator)


def log_gamma(z):
    shift = Decimal(0)
    while z < SHIFT:
        shift += z.ln()
        z += 1
    s = (z - Decimal("0.5")) * z.ln() - z + HALF_LOG_2PI
    for k in range(1, 20):
        s += dec(B[2 * k]) / (2 * k * (2 * k - 1) * z ** (2 * k - 1))
    return s - shift


def log_lower_fraction(a, b, x):
    tiny = Decimal("1e-300")
    c, d = Decimal(1), 1 - (a + b) * x / (a + 1)
    d = 1 / (d if abs(d) > tiny else tiny)
    f = d
    for i in range(1, 10_000_000):
        m = Decimal(i // 2)
        if i % 2 == 1:
            num = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))
        else:
            num = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
        if i == 1:
            continue  # d1 is in the start above
        d = 1 + num * d
        d = 1 / (d if abs(d) > tiny else tiny)
        c = 1 + num / c
        if abs(c) < tiny:
            c = tiny
        delta = c * d
        f *= delta
        if abs(delta - 1) < Decimal("1e-55"):
            break
    log_prefix = a * x.ln() + b * (1 - x).ln() - (log_gamma(a) + log_gamma(b) - log_gamma(a + b)) - a.ln()
    return log_prefix + f.ln()


def log_tails(a, b, x):
    """(ln I_x(a, b), ln(1 - I_x(a, b)))."""
    a, b, x = dec(a), dec(b), dec(x)
    if x < (a + 1) / (a + b + 2):
        lower = log_lower_fraction(a, b, x)
        upper = (1 - lower.exp()).ln() if lower > -100 else -(lower.exp())
        return lower, upper
    upper = log_lower_fraction(b, a, 1 - x)
    lower = (1 - upper.exp()).ln() if upper > -100 else -(upper.exp())
    return lower, upper


def log_binomial_lower(a, b, x):
    """ln I_x(a, b) = ln P(Bin(a + b - 1, x) >= a), integer a, b, summing the upper tail's terms."""
    n = a + b - 1
    xd = dec(x)
    lx, l1x = xd.ln(), (1 - xd).ln()
    logs = []
    c = math.comb(n, a)
    for j in range(a, n + 1):
        if j > a:
            c = c * (n - j + 1) // j
        logs.append(Decimal(c).ln() + j * lx + (n - j) * l1x)
    top = max(logs)
    return top + sum((t - top).exp() for t in logs).ln()


def main():
    with open("beta_tails.tsv") as table:
        lines = table.read().split("\n")[1:]
    rows = [[float(field) for field in line.split("\t")] for line in lines if line.strip()]
    with open("beta_tails_precise.tsv", "w") as out:
        out.write("a\tb\tx\tlog_lower\tlog_upper\n")
        for a, b, x, _, _ in rows:
            lower, upper = log_tails(a, b, x)
            if a == int(a) and b == int(b) and b <= 40 and a + b < 3000:
                check = log_binomial_lower(int(a), int(b), x)
                assert abs(check - lower) <= Decimal("1e-40") * max(1, abs(check)), (a, b, x, check, lower)
            out.write("%r\t%r\t%r\t%s\t%s\n" % (a, b, x, format(lower, ".25e"), format(upper, ".25e")))


if __name__ == "__main__":
    main()
