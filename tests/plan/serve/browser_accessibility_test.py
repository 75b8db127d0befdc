#!/usr/bin/env python3
"""The classroom page through axe-core's automated accessibility check (its
contrast, labels, roles and names), in every view, wide and at 390 px, with
a refusal beside a field and with a warning and notes on the page: no
violation of the serious or critical kind.

axe-core comes from the npm registry (tools/install-deps installs it); the
test fails when it is missing and Chromium is there. Exits 77 (skipped) only
when no Chromium is installed.
Usage: browser_accessibility_test.py VARNOKE_PLAN
"""

import sys

from browser_harness import MORE_STATES, VIEWS, main_with, run_axe

STATES = [("view=" + view, "the %s view" % view) for view in VIEWS] + [
    ("view=design&aql=1&uql=0.5", "a refusal beside the consumer's point"),
    ("view=design&aql=0.01&uql=0.05&beta=0.10", "a warning: percent or fraction"),
    ("view=curve&plan=100000/40000", "the notes of varnoke's numerics"),
    ("view=curve&plan=50/1/4%2B50/4/5&plan=80/2&lot=1000", "every picture and an OC table with AOQ and ATI"),
    ("view=standard&lot=2000&aql=0.65&scheme=1", "the standard's three plans"),
    ("view=bayes&task=infer&aql=5&rql=1&n=30&d=1", "a refusal in the Bayesian view"),
] + [(query, query) for query in MORE_STATES]


def test(page, program, extras):
    found = []
    for size in ((1280, 1000), (390, 844)):
        page.screen(*size, mobile=size[0] < 500)
        for query, what in STATES:
            page.open(query)
            violations = run_axe(page, extras["axe"])
            found += ["%s at %d px: %s" % (what, size[0], v) for v in violations]
    assert not found, "accessibility violations:\n" + "\n".join(found)
    print("no serious or critical accessibility violation in %d states" % (2 * len(STATES)))


if __name__ == "__main__":
    sys.exit(main_with(test, needs_axe=True))
