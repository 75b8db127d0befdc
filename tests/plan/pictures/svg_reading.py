"""What the pictures' tests read back from an SVG that `varnoke-plan` drew:
the plot's frame and its axes' ends, the level marks of a colour, and the
plans' colours in the legend. Imported by the tests beside it."""

import re

SVG = "{http://www.w3.org/2000/svg}"
ROUNDING = 0.02  # coordinates are printed to 0.01; a mark's centre is derived from two of them
NUMBER = re.compile(r"[0-9.]+(e[+-]?[0-9]+)?")


def frame_of(root):
    """The plot's border (stroke-width 1.5) and the values at the ends of both axes (the last tick
    labels, the x axis's standing at the right end); the y value is None without y tick labels."""
    border = [r for r in root.iter(SVG + "rect") if r.get("stroke-width") == "1.5"]
    assert len(border) == 1, "one plot border"
    left, top = float(border[0].get("x")), float(border[0].get("y"))
    right, bottom = left + float(border[0].get("width")), top + float(border[0].get("height"))
    numbers = [t for t in root.iter(SVG + "text") if NUMBER.fullmatch(t.text or "")]
    x_ticks = [t for t in numbers if t.get("text-anchor") == "middle" and float(t.get("y")) > bottom]
    y_ticks = [t for t in numbers if t.get("text-anchor") == "end" and float(t.get("x")) < left]
    x_last = max(x_ticks, key=lambda t: float(t.get("x")))
    assert abs(float(x_last.get("x")) - right) < ROUNDING, "the last tick stands at the right end"
    y_max = float(min(y_ticks, key=lambda t: float(t.get("y"))).text) if y_ticks else None
    return left, right, top, bottom, float(x_last.text), y_max


def mark_centres(root, colour):
    """The centres of the circles, squares and triangles drawn in `colour`: the AQL, IQL and UQL."""
    circles = [(float(e.get("cx")), float(e.get("cy"))) for e in root.iter(SVG + "circle") if e.get("stroke") == colour]
    squares = [(float(e.get("x")) + float(e.get("width")) / 2, float(e.get("y")) + float(e.get("height")) / 2)
               for e in root.iter(SVG + "rect") if e.get("stroke") == colour and e.get("fill") == "white"]
    triangles = []
    for e in root.iter(SVG + "path"):
        d = e.get("d", "")
        if e.get("stroke") != colour or not d.endswith("Z"):
            continue
        (x0, _y0), (x1, y1) = [tuple(map(float, p.split(","))) for p in re.findall(r"[0-9.]+,[0-9.]+", d)[:2]]
        # The apex is 1.1 marks above the centre, the base 0.75 below; x1 - x0 is the mark's size.
        triangles.append((x0, y1 - 0.75 * (x1 - x0)))
    return {"AQL": circles, "IQL": squares, "UQL": triangles}


def legend_colours(root):
    """The plans' colours in the legend's order (its sample lines, stroke-width 2.5)."""
    return [e.get("stroke") for e in root.iter(SVG + "line") if e.get("stroke-width") == "2.5"]
