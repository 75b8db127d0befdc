#!/usr/bin/env python3
"""The special plans' pictures put their marks where the numbers are:
`varnoke-plan` run for real, the SVG read back.

- The CSP AOQ picture: the AOQL's circle at the quality and height of the
  AOQL, computed here from Dodge's formula by a dense grid and golden
  sections (the picture's coordinates are printed to 0.01 units).
- The sequential lines picture: the sample path's last point and its circle
  at the decision, found here by applying the plan's rule item by item to
  the typed path; the lines at s n - h1 and s n + h2 with h1, h2 and s from
  their definitions.

Usage: sequential_csp_svg_marks_test.py VARNOKE_PLAN
"""

import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from svg_reading import ROUNDING, SVG, frame_of

PATH_COLOUR = "#0072B2"


def picture(program, arguments):
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "picture.svg")
        done = subprocess.run([program, *arguments, path], capture_output=True, text=True, timeout=120)
        assert done.returncode == 0, (arguments, done.stderr)
        return ElementTree.parse(path).getroot()




def to_picture(frame, x, y):
    left, right, top, bottom, x_max, y_max = frame
    return left + x / x_max * (right - left), bottom - y / y_max * (bottom - top)


def csp1_aoq(p, i, f):
    q_i = (1 - p) ** i
    return p * (1 - f) * q_i / (f + (1 - f) * q_i)


def csp1_aoql(i, f):
    top = min(1.0, 100.0 / i)
    best, at = max((csp1_aoq(top * k / 20000, i, f), top * k / 20000) for k in range(1, 20000))
    low, high = max(at - top / 20000, 1e-12), at + top / 20000
    for _ in range(200):
        a, b = low + (high - low) * 0.381966, low + (high - low) * 0.618034
        if csp1_aoq(a, i, f) < csp1_aoq(b, i, f):
            low = a
        else:
            high = b
    at = (low + high) / 2
    return csp1_aoq(at, i, f), at


def check_csp(program, i, f_text, f):
    root = picture(program, ["csp", "--i", str(i), "--f", f_text, "--svg"])
    frame = frame_of(root)
    aoql, at = csp1_aoql(i, f)
    x, y = to_picture(frame, 100 * at, 100 * aoql)
    circles = [(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")]
    # The location of a flat maximum is good to its square root: a looser x.
    assert any(abs(cx - x) < 0.5 and abs(cy - y) < ROUNDING for cx, cy in circles), (
        "CSP-1 %d, %s: the AOQL %.6f %% at %.4f %% belongs at (%.2f, %.2f); circles %s" % (
            i, f_text, 100 * aoql, 100 * at, x, y, circles))


def sequential_lines(p1, alpha, p2, beta):
    g1 = math.log(p2 / p1)
    g2 = math.log1p(-p1) - math.log1p(-p2)
    return (math.log((1 - alpha) / beta) / (g1 + g2), math.log((1 - beta) / alpha) / (g1 + g2), g2 / (g1 + g2))


def decide(items, h1, h2, s, n0):
    count = 0
    for n, item in enumerate(items, start=1):
        count += item == "1"
        if n == n0:
            return n, count
        if count <= math.floor(s * n - h1) or count >= math.ceil(s * n + h2):
            return n, count
    return len(items), count


def polyline_points(element):
    return [tuple(map(float, pair.split(","))) for pair in element.get("points").split()]


def check_sequential(program, path):
    h1, h2, s = sequential_lines(0.01, 0.05, 0.06, 0.10)
    n0 = 214
    root = picture(program, ["sequential", "design", "--aql", "1", "--uql", "6", "--beta", "0.10", "--path", path,
                             "--svg"])
    frame = frame_of(root)
    n, count = decide(path, h1, h2, s, n0)
    x, y = to_picture(frame, n, count)
    lines = [e for e in root.iter(SVG + "polyline") if e.get("stroke") == PATH_COLOUR]
    assert len(lines) == 1, "one sample path"
    last = polyline_points(lines[0])[-1]
    assert abs(last[0] - x) < ROUNDING and abs(last[1] - y) < ROUNDING, (path, last, (x, y))
    circles = [(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")
               if c.get("stroke") == PATH_COLOUR]
    assert any(abs(cx - x) < ROUNDING and abs(cy - y) < ROUNDING for cx, cy in circles), (path, circles)
    # The rejection line from (0, h2) to (n0, s n0 + h2).
    rejection = [e for e in root.iter(SVG + "polyline") if e.get("stroke") == "#D55E00"
                 and e.get("stroke-dasharray") == "none"]
    assert len(rejection) == 1
    start, end = polyline_points(rejection[0])
    for point, (px, py) in ((start, to_picture(frame, 0, h2)), (end, to_picture(frame, n0, s * n0 + h2))):
        assert abs(point[0] - px) < ROUNDING and abs(point[1] - py) < ROUNDING, (point, (px, py))


def main():
    program = sys.argv[1]
    check_csp(program, 38, "1/10", 0.1)
    check_csp(program, 10, "0.5", 0.5)
    check_csp(program, 200, "1/25", 0.04)
    check_sequential(program, "0" * 20 + "1" + "0" * 30 + "1" + "0" * 100)  # accepted at n = 115
    check_sequential(program, "0010001")  # rejected at n = 7 (r = 2)
    check_sequential(program, "0" * 30)  # undecided after 30 items
    print("the marks stand at their values")
    return 0


if __name__ == "__main__":
    sys.exit(main())
