#!/usr/bin/env python3
"""The pictures of plans by variables, drawn by the built program and read
back: in the OC picture each plan's AQL, IQL and UQL marks stand at the x of
the level and the y of its probability, on the curve and on the percent
axis, for a sigma-known plan (levels in closed form on statistics.NormalDist),
a sigma-unknown plan (the OC integrated here over the distribution of s by
Simpson's rule) and an attribute plan beside them (binomial, by bisection);
the design picture marks the two risk points; the AOQ picture marks each
AOQL where the JSON puts it. Coordinates are printed to 0.01.

Usage: variables_svg_test.py VARNOKE_PLAN
"""

import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from statistics import NormalDist

from svg_reading import ROUNDING, SVG, frame_of, legend_colours, mark_centres

NORMAL = NormalDist()


def run(program, arguments):
    done = subprocess.run([program, "variables", *arguments], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, (arguments, done.returncode, done.stderr)
    return done.stdout


def picture(program, arguments, option="--svg"):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "picture.svg")
        run(program, [*arguments, option, path])
        return ElementTree.parse(path).getroot()








def bisect(pa, probability):
    """The fraction at which the falling pa(p) reaches `probability`."""
    low, high = 1e-12, 1 - 1e-12
    for _ in range(100):
        middle = (low + high) / 2
        if pa(middle) > probability:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def binomial_pa(n, c):
    return lambda p: sum(math.comb(n, k) * p**k * (1 - p) ** (n - k) for k in range(c + 1))


def known_pa(n, k):
    return lambda p: NORMAL.cdf(math.sqrt(n) * (NORMAL.inv_cdf(1 - p) - k))


def unknown_pa(n, k):
    """E[Phi(sqrt(n)(z_p - k s))] over s, by Simpson's rule on the density of s."""
    nu = n - 1
    low, high, panels = max(1e-9, 1 - 12 / math.sqrt(2 * nu)), 1 + 12 / math.sqrt(2 * nu), 4000
    width = (high - low) / panels
    nodes = [low + i * width for i in range(panels + 1)]
    weights = [(1 if i in (0, panels) else 4 if i % 2 else 2) for i in range(panels + 1)]
    density = [math.exp((nu - 1) * math.log(s) - nu * (s * s - 1) / 2) for s in nodes]
    mass = sum(w * d for w, d in zip(weights, density))

    def pa(p):
        z = NORMAL.inv_cdf(1 - p)
        return sum(w * d * NORMAL.cdf(math.sqrt(n) * (z - k * s)) for w, d, s in zip(weights, density, nodes)) / mass

    return pa


def check_oc_marks(program, arguments, plans):
    """`plans`: (the OC as a function of the fraction, for the plan at this place of the legend)."""
    root = picture(program, [*arguments, "--yield", "0.9"])
    left, right, top, bottom, x_max, _ = frame_of(root)
    colours = legend_colours(root)
    assert len(colours) == len(plans), colours
    for pa, colour in zip(plans, colours):
        found = mark_centres(root, colour)
        for name, probability in (("AQL", 0.9), ("IQL", 0.5), ("UQL", 0.1)):
            x = left + 100 * bisect(pa, probability) / x_max * (right - left)
            y = bottom - probability * (bottom - top)
            on_curve = [m for m in found[name] if abs(m[0] - x) < ROUNDING and abs(m[1] - y) < ROUNDING]
            on_axis = [m for m in found[name] if abs(m[0] - x) < ROUNDING and abs(m[1] - bottom) < ROUNDING]
            assert on_curve and on_axis, "%s %s: expected (%.3f, %.3f), found %s" % (arguments, name, x, y, found[name])


def check_design_points(program):
    root = picture(program, ["design", "--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.1"])
    left, right, top, bottom, x_max, _ = frame_of(root)
    black = [(float(e.get("x")) + float(e.get("width")) / 2, float(e.get("y")) + float(e.get("height")) / 2)
             for e in root.iter(SVG + "rect") if e.get("stroke") == "#000000" and e.get("fill") == "white"
             and float(e.get("x")) < right]
    for percent, probability in ((5, 0.95), (15, 0.10)):
        x = left + percent / x_max * (right - left)
        y = bottom - probability * (bottom - top)
        assert any(abs(m[0] - x) < ROUNDING and abs(m[1] - y) < ROUNDING for m in black), (percent, black)
    assert len(legend_colours(root)) == 2, "the smallest plan and the formula plan"


def check_aoql_marks(program):
    arguments = ["curve", "44,1.311", "--lot-size", "500"]
    document = json.loads(run(program, [*arguments, "--json"]))
    aoql = document["plans"][0]["aoql"]
    root = picture(program, arguments, "--svg-aoq")
    left, right, top, bottom, x_max, y_max = frame_of(root)
    colour = legend_colours(root)[0]
    x = left + aoql["at"] / x_max * (right - left)
    y = bottom - aoql["percent"] / y_max * (bottom - top)
    circles = mark_centres(root, colour)["AQL"]
    assert any(abs(m[0] - x) < ROUNDING and abs(m[1] - y) < ROUNDING for m in circles), (x, y, circles)


def main():
    program = sys.argv[1]
    check_oc_marks(program, ["curve", "24,1.309", "104,3.5575", "--known-sigma", "--attribute", "77/7"],
                   [known_pa(24, 1.309), known_pa(104, 3.5575), binomial_pa(77, 7)])
    check_oc_marks(program, ["curve", "44,1.311", "--attribute", "50/2"], [unknown_pa(44, 1.311), binomial_pa(50, 2)])
    check_design_points(program)
    check_aoql_marks(program)
    print("the marks of the variables pictures stand where their numbers put them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
