#!/usr/bin/env python3
"""The OC picture's level marks where they belong: `varnoke-plan curve --svg`
run for real, and each plan's AQL, IQL and UQL marks (circle, square,
triangle in the plan's colour) found at the x of the level and the y of its
target probability, on the curve and again on the percent axis, within the
picture's rounding to 0.01 units. The frame and the axis are read from the
picture (the plot's border and its last tick label); the levels are the
binomial OC's roots, found here by bisection.

Usage: oc_svg_marks_test.py VARNOKE_PLAN
"""

import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from svg_reading import ROUNDING, frame_of, legend_colours, mark_centres



def binomial_cdf(c, n, p):
    return sum(math.comb(n, k) * p**k * (1 - p) ** (n - k) for k in range(c + 1))


def level(n, c, probability):
    """The percent at which the OC of n/c falls to `probability`."""
    low, high = 0.0, 1.0
    for _ in range(200):
        middle = (low + high) / 2
        if binomial_cdf(c, n, middle) > probability:
            low = middle
        else:
            high = middle
    return 100 * (low + high) / 2


def picture(program, arguments):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "oc.svg")
        done = subprocess.run([program, "curve", *arguments, "--svg", path], capture_output=True, text=True,
                              timeout=60)
        assert done.returncode == 0, (arguments, done.stderr)
        return ElementTree.parse(path).getroot()








def check(program, plans, yield_fraction):
    arguments = ["%d/%d" % plan for plan in plans]
    if yield_fraction is not None:
        arguments += ["--yield", str(yield_fraction)]
    target = 0.95 if yield_fraction is None else yield_fraction
    root = picture(program, arguments)
    left, right, top, bottom, percent_max, _ = frame_of(root)
    colours = legend_colours(root)
    assert len(colours) == len(plans), colours
    for (n, c), colour in zip(plans, colours):
        marks = mark_centres(root, colour)
        for name, probability in (("AQL", target), ("IQL", 0.5), ("UQL", 1 - target)):
            x = left + level(n, c, probability) / percent_max * (right - left)
            y = bottom - probability * (bottom - top)
            found = marks[name]
            on_curve = [m for m in found if abs(m[0] - x) < ROUNDING and abs(m[1] - y) < ROUNDING]
            on_axis = [m for m in found if abs(m[0] - x) < ROUNDING and abs(m[1] - bottom) < ROUNDING]
            assert on_curve and on_axis, "%d/%d %s: expected (%.3f, %.3f) and (%.3f, %.3f), found %s" % (
                n, c, name, x, y, x, bottom, found)


def main():
    program = sys.argv[1]
    check(program, [(50, 2), (80, 7)], None)
    check(program, [(132, 3), (20, 0), (200, 10)], 0.9)
    print("the level marks stand at their levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
