#!/usr/bin/env python3
"""Screenshots of every view of the classroom page on a screen of 1280 x 1000
and on a phone's 390 x 844, each the whole page down to its last line, for
docs/ (the README shows two). Not a test: run it by hand after a change of
the page and look at what it wrote.

Usage: browser_screenshots.py VARNOKE_PLAN DOCS_DIRECTORY
"""

import os
import sys

from browser_harness import main_with

# Each view with inputs a teacher might show.
SHOTS = [
    ("curve", "view=curve&plan=50/2&plan=80/7&plan=132/3&plan=50/1/4%2B50/4/5&yield=0.95"),
    ("design", "view=design&aql=1&uql=5&alpha=0.05&beta=0.10"),
    ("assess", "view=assess&plan=50/2&aql=1&uql=5&alpha=0.05&beta=0.10"),
    ("rectifying", "view=inspection&ltpd=5&process-average=1&lot=2000"),
    ("standard", "view=standard&lot=2000&level=II&aql=0.65&scheme=1"),
    ("standard-scheme-oc", "view=standard&lot=2000&level=II&aql=1.0&stages=1&scheme-oc=1"),
    ("sequential", "view=sequential&aql=1&uql=6&alpha=0.05&beta=0.10&path=0010000001"),
    ("chain", "view=chain&n=20&i=3&lot-size=1000"),
    ("skiplot", "view=skiplot&plan=20/1&f=1/2&i=2"),
    ("csp", "view=csp&i=38&f=1/10"),
    ("csp-design", "view=csp&task=design&aoql=2.9&type=2"),
    ("bayes", "view=bayes&task=infer&aql=1&rql=5&n=30&d=1"),
    ("bayes-lot", "view=bayes&task=lot&aql=1&rql=5&n=30&d=1&lot=200"),
    ("variables", "view=variables&plan=44,1.311&attribute=77/7"),
    ("variables-design", "view=variables&task=design&aql=5&uql=15&alpha=0.05&beta=0.10"),
    ("variables-decide", "view=variables&task=decide&lot-plan=5,1.53&data=197%0A188%0A184%0A205%0A201%0A"
                         "&lower=180&upper=209"),
]
SIZES = [("wide", (1280, 1000, False)), ("phone", (390, 844, True))]


def test(page, program, extras):
    folder = extras["arguments"][0]
    for size_name, size in SIZES:
        page.screen(*size)
        for name, query in SHOTS:
            page.open(query)
            path = os.path.join(folder, "classroom-%s-%s.png" % (name, size_name))
            page.full_screenshot(path)
            print(path)


if __name__ == "__main__":
    sys.exit(main_with(test))
