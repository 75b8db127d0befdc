#!/usr/bin/env python3
# Generates the exact hypergeometric reference values of stage_count_test.cpp
# with integer arithmetic: P(X = k), P(X <= k), P(X > k) for a sample of n
# from a lot of N holding D nonconforming units, each rounded once to double.
from fractions import Fraction
from math import comb

cases = [(100, 5, 50, 2), (100, 15, 50, 2), (1000, 50, 67, 6), (1000, 150, 67, 6), (200000, 2000, 315, 2),
         (100000, 1000, 2000, 30), (100000, 1000, 2000, 5), (5000, 2500, 2500, 1300), (20000, 19000, 300, 290),
         # The ends of the support in a lot of millions, where one of the
         # binomial factors is (1 - p)^m with m in the millions.
         (8010019, 7769718, 10, 0), (8010019, 7769718, 10, 9), (8010019, 240301, 10, 0)]
for N, D, n, k in cases:
    low = max(0, n + D - N)
    total = comb(N, n)
    cdf = Fraction(sum(comb(D, x) * comb(N - D, n - x) for x in range(low, k + 1)), total)
    pdf = Fraction(comb(D, k) * comb(N - D, n - k), total)
    print("    {%d, %d, %d, %d, %.17g, %.17g, %.17g}," % (N, D, n, k, float(pdf), float(cdf), float(1 - cdf)))
