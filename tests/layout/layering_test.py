#!/usr/bin/env python3
"""The source tree's layers, read from its includes: every include of a file
under src/ points at a layer at or below the file's own, and no files
include each other in a circle.

The layers, from the bottom:
  numerics/fixed_effort   the standard library only
  numerics/exact          Boost.Math (and the standard library)
  dialogue                varnoke: the fixed-effort numerics below it
  plan/standard, plan/requests, plan/commands, plan/output, plan/pictures,
  plan/serve, plan/cli    the companion, each on the ones before it
The dialogue and the companion never include each other, nor does the
fixed-effort library include the exact one.

Usage: layering_test.py SOURCE_DIRECTORY (the tree's src/)
"""

import os
import re
import sys

# Each layer with the layers it may include besides itself.
ALLOWED = {
    "numerics/fixed_effort": set(),
    "numerics/exact": set(),
    "dialogue": {"numerics/fixed_effort"},
    "plan/standard": set(),
    "plan/requests": {"plan/standard", "numerics/exact", "numerics/fixed_effort"},
    "plan/commands": {"plan/requests", "plan/standard", "numerics/exact", "numerics/fixed_effort"},
    "plan/output": {"plan/commands", "plan/requests", "plan/standard", "numerics/exact", "numerics/fixed_effort"},
    "plan/pictures": {"plan/output", "plan/commands", "plan/requests", "plan/standard", "numerics/exact",
                      "numerics/fixed_effort"},
    "plan/serve": {"plan/pictures", "plan/output", "plan/commands", "plan/requests", "plan/standard", "numerics/exact",
                   "numerics/fixed_effort"},
    "plan/cli": {"plan/serve", "plan/pictures", "plan/output", "plan/commands", "plan/requests", "plan/standard",
                 "numerics/exact", "numerics/fixed_effort"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    """The layer of a path relative to src/: the longest layer name it starts with."""
    matches = [layer for layer in ALLOWED if path == layer or path.startswith(layer + "/")]
    return max(matches, key=len) if matches else None


def main(source):
    failures = []
    graph = {}
    for directory, _, names in os.walk(source):
        for name in names:
            if not name.endswith((".hpp", ".cpp")):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, source)
            layer = layer_of(path)
            if layer is None:
                failures.append(f"{path}: in no layer")
                continue
            with open(full, encoding="utf-8") as text:
                includes = INCLUDE.findall(text.read())
            graph[path] = []
            for included in includes:
                target = layer_of(included)
                if target is None:
                    continue  # a generated or system header
                graph[path].append(included)
                if target != layer and target not in ALLOWED[layer]:
                    failures.append(f"{path} ({layer}) includes {included} ({target})")
    # Circles of includes between files.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                failures.append("circle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    if len(graph) < 50:
        failures.append(f"only {len(graph)} files read under {source}: wrong directory?")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
