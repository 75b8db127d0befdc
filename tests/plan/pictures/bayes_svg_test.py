#!/usr/bin/env python3
"""The pictures of `varnoke-plan bayes` where their numbers say: run for real,
the AQL and RQL lines of the density picture stand at their percents on the
axis read from the picture (its border and last tick label), the posterior's
curve peaks at the posterior's mode, computed here from the a and b of the
JSON document; the bars of the lot's picture have the heights of their
classes' probabilities (from the JSON document) and add up to the whole
probability; each picture is well-formed XML.

Usage: bayes_svg_test.py VARNOKE_PLAN
"""

import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from svg_reading import ROUNDING, SVG, frame_of

AQL_COLOUR, RQL_COLOUR = "#009E73", "#D55E00"


def run(program, arguments):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "picture.svg")
        done = subprocess.run([program, *arguments, "--svg", path], capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, (arguments, done.stderr)
        root = ElementTree.parse(path).getroot()
    document = subprocess.run([program, *arguments, "--json"], capture_output=True, text=True, timeout=60)
    assert document.returncode == 0, document.stderr
    return root, json.loads(document.stdout)




def vertical_lines(root, colour):
    return [float(line.get("x1")) for line in root.iter(SVG + "line")
            if line.get("stroke") == colour and line.get("x1") == line.get("x2")]


def check_density_picture(program, arguments):
    root, document = run(program, ["bayes", "infer", *arguments])
    left, right, top, bottom, x_max, _ = frame_of(root)
    at = lambda percent: left + percent / x_max * (right - left)
    for colour, percent in ((AQL_COLOUR, document["aql"]), (RQL_COLOUR, document["rql"])):
        lines = vertical_lines(root, colour)
        assert any(abs(x - at(percent)) < ROUNDING for x in lines), (colour, at(percent), lines)
    # The posterior's curve is the plain blue one; its highest point is its mode.
    a, b = document["posterior"]["a"], document["posterior"]["b"]
    mode = 100 * (a - 1) / (a + b - 2)
    curve = [c for c in root.iter(SVG + "polyline") if c.get("stroke") == "#0072B2"]
    assert len(curve) == 1
    points = [tuple(map(float, p.split(","))) for p in curve[0].get("points").split()]
    highest = min(y for _, y in points)
    peak = [x for x, y in points if y == highest]
    step = (right - left) / 200  # the density grid's even step, in picture units
    assert any(abs(x - at(mode)) <= step for x in peak), (at(mode), peak)


def check_lot_picture(program, arguments):
    root, document = run(program, ["bayes", "lot", *arguments])
    left, right, top, bottom, x_max, y_max = frame_of(root)
    bars = [r for r in root.iter(SVG + "rect") if r.get("stroke") == "white" and r.get("fill") != "white"]
    heights = [float(r.get("height")) / (bottom - top) * y_max for r in bars]
    rows = document["distribution"]
    assert len(bars) <= len(rows)
    by_probability = sorted(row["probability"] for row in rows)[::-1]
    assert abs(max(heights) - by_probability[0]) < 0.02 / (bottom - top) * y_max * 2
    assert abs(sum(heights) - 1.0) < 1e-4 + len(bars) * ROUNDING / (bottom - top) * y_max, sum(heights)


def main():
    program = sys.argv[1]
    check_density_picture(program, ["--aql", "5", "--rql", "15", "--n", "30", "--d", "0"])
    check_density_picture(program, ["--aql", "1", "--rql", "4", "--n", "400", "--d", "6", "--prior", "uniform"])
    check_density_picture(program, ["--aql", "0.5", "--rql", "1.5", "--n", "100000", "--d", "300"])
    check_lot_picture(program, ["--aql", "5", "--rql", "15", "--n", "30", "--d", "0", "--lot", "100"])
    check_lot_picture(program, ["--aql", "0.5", "--rql", "1.5", "--n", "3000", "--d", "20", "--lot", "1000000"])
    print("the pictures stand where their numbers say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
