#!/usr/bin/env python3
"""The classroom page in a real browser (headless Chromium through chromedriver),
each point checked against the command line run for the same request:

- the levels table prints the levels as `curve` prints them (adaptive decimals),
  each plan in the colour of its curve in the command line's pictures, and the
  notes of varnoke's numerics where a plan hits the iteration limit;
- Design and Assess draw the plan's real OC through both risk points (five
  qualities against `curve --at`), show Pa at both points and the verdict;
- "Download CSV" gives what `curve --csv` prints;
- errors stand beside the field they name, in the page's words, and the old
  results are greyed;
- the standard's view shows the plan as the table prints it with its notes;
  least inspection has one lot size with the model beside it; Poisson is
  named per 100 units; the ASN picture keeps each plan's colour;
- the print layout hides the inputs; at 390 px no view scrolls sideways and
  the pictures are legible; Back and Forward go through views and inputs;
  focus stays on the chosen tab and the arrow keys move it; without
  JavaScript the page says what to do.

Exits 77 (skipped) only when no Chromium is installed.
Usage: browser_test.py VARNOKE_PLAN
"""

import math
import os
import re
import shutil
import sys
import tempfile

from browser_harness import (MORE_STATES, VIEWS, WITHOUT_PICTURES, downloaded_csv, main_with, oc_at, picture_curves,
                             query_of, run_program, start_browser, value_at)

RED = "rgb(179, 38, 30)"  # the page's colour of a failed requirement and of an error


def command_line_levels(program, *plans):
    """The cells of curve's levels table, without varnoke's note."""
    status, out, err = run_program(program, "curve", *plans)
    assert status == 0, err
    lines = out.split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("plan ")) + 1
    rows = []
    for line in lines[start:]:
        if not line.strip():
            break
        cells = re.split(r" {3,}", re.sub(r" \(varnoke prints [0-9.]+\)", "", line).strip())
        rows.append(cells[1:4])
    return rows


def check_levels_colours_and_notes(page, program):
    # Levels that need the adaptive decimals: 0.00005129, 0.0006931, 0.002996.
    page.open("view=curve&plan=100000/0&plan=50/2&plan=132/3")
    expected = command_line_levels(program, "100000", "0", "50", "2", "132", "3")
    assert page.level_cells() == expected, (page.level_cells(), expected)
    assert expected[0] == ["0.00005129", "0.0006931", "0.002996"], expected
    # Each plan in its colour: the key in the table, the curve on the page, the command line's picture.
    keys = page.script("return [...document.querySelectorAll('#levels tbody tr .plan-key line')]"
                       ".map((l) => l.getAttribute('stroke'))")
    _, page_colours = picture_curves(page.svg("oc"))
    with tempfile.TemporaryDirectory() as folder:
        file = os.path.join(folder, "oc.svg")
        status, _, err = run_program(program, "curve", "100000", "0", "50", "2", "132", "3", "--svg", file)
        assert status == 0, err
        with open(file, encoding="utf-8") as svg:
            _, command_colours = picture_curves(svg.read())
    assert keys == page_colours == command_colours, (keys, page_colours, command_colours)
    assert len(set(keys)) == 3, keys

    # A plan that hits the iteration limit: the page shows the notes the command line prints.
    page.open("view=curve&plan=100000/40000")
    status, _, err = run_program(program, "curve", "100000", "40000")
    notes = [line[len("varnoke-plan: "):] for line in err.strip().split("\n")]
    assert notes and "ITMAX" in notes[0], err
    shown = page.script("return [...document.querySelectorAll('#notes li')].map((li) => li.textContent)")
    assert shown == notes, (shown, notes)


# The command line's own table of the percent rule (tests/plan/output/percent_text_test.cpp).
PERCENT_TEXTS = [(0.0, "0.000"), (12.0614, "12.061"), (1.65514, "1.655"), (100.0, "100.000"), (0.5, "0.500"),
                 (0.25, "0.250"), (0.0076018, "0.007602"), (0.000125, "0.000125"), (0.0000512932, "0.00005129"),
                 (0.00099996, "0.001000"), (0.099996, "0.1000"), (0.1, "0.100"), (0.3 * (1.0 + 1e-10), "0.3000"),
                 (5.0e-9, "0.000000005")]


def check_number_rule(page):
    page.open("view=curve")
    shown = page.script("return arguments[0].map((p) => Classroom.numbers.percentText(p))",
                        [p for p, _ in PERCENT_TEXTS])
    assert shown == [t for _, t in PERCENT_TEXTS], list(zip(shown, PERCENT_TEXTS))
    # printf's rounding of the exact binary value, half to even, against Python's own formatting:
    # ties (0.0078125 = 1/128 to six decimals, 0.125 to two) and values just beside them.
    values = [(0.0078125, 6), (0.125, 2), (0.375, 2), (2.5, 0), (1.0000005, 6), (0.9999995, 6), (1e-7, 6),
              (0.1 + 0.2, 3), (123456.7890125, 6), (5e-324, 3), (1.7976931348623157e308, 0)]
    fixed = page.script("return arguments[0].map(([x, d]) => Classroom.numbers.fixed(x, d))", values)
    assert fixed == ["%.*f" % (d, x) for x, d in values], fixed


def binomial_cdf(c, n, p):
    return sum(math.comb(n, k) * p**k * (1 - p) ** (n - k) for k in range(c + 1))


def check_design_and_assess(page, program):
    # The default design: n = 132, ac = 3 for 1 % and 5 % at alpha 0.05, beta 0.10.
    page.open("view=design")
    page.until(lambda: "n=132, ac=3" in page.text_of("#plan-found"), "the designed plan")
    for query, plan in (("view=design", ["132", "3"]), ("view=assess&plan=50/2&aql=1&uql=5&alpha=0.05&beta=0.10",
                                                       ["50", "2"])):
        page.open(query)
        curves, _ = picture_curves(page.svg("oc"))
        assert len(curves) == 1, curves
        qualities = [0.5, 1.0, 2.0, 3.5, 5.0]
        expected = oc_at(program, plan, qualities)
        # The command line's OC against the binomial sum itself.
        n, ac = int(plan[0]), int(plan[1])
        assert all(abs(e - binomial_cdf(ac, n, q / 100)) < 1e-11 for e, q in zip(expected, qualities)), expected
        drawn = [value_at(curves[0], q) / 100 for q in qualities]  # the axis is numbered in percent
        assert all(abs(d - e) < 2e-3 for d, e in zip(drawn, expected)), (query, drawn, expected)
        svg = page.svg("oc")
        assert "P1 1.000 %, \u03b1 = 0.05" in svg and "P2 5.000 %, \u03b2 = 0.1" in svg, svg[-1500:]
    # Pa at both points as assess prints them, and the verdict naming the point missed.
    status, out, _ = run_program(program, "assess", "50", "2", "--aql", "1", "--uql", "5", "--beta", "0.10")
    pa1, pa2 = re.findall(r"point [0-9.]+ %: ([0-9.]+)", out)
    assert pa1 in page.text_of('[data-fact="pa-at-aql"]') and pa2 in page.text_of('[data-fact="pa-at-uql"]')
    assert page.text_of("#verdict") == "The plan does not meet the consumer\u2019s point.", page.text_of("#verdict")
    assert "The plan does not meet the consumer's point." in out
    # Red only for the requirement that fails.
    red = page.script("return [...document.querySelectorAll('#results *')].filter((e) => e.children.length === 0 &&"
                      " e.textContent.trim() && getComputedStyle(e).color === arguments[0]).map((e) => e.id ||"
                      " e.dataset.fact || e.className)", RED)
    assert sorted(red) == ["pa-at-uql", "verdict"], red
    page.open("view=assess&plan=132/3&aql=1&uql=5&alpha=0.05&beta=0.10")
    assert page.text_of("#verdict") == "The plan meets both points."
    assert page.script("return [...document.querySelectorAll('#results *')].some((e) =>"
                       " getComputedStyle(e).color === arguments[0])", RED) is False
    # The levels are named by their probabilities: the AQL field is on the screen.
    assert page.script("return [...document.querySelectorAll('#levels th')].map((t) => t.textContent)")[1] == \
        "quality at Pa = 0.95"
    # In a lot the page says which D a percent stands for.
    page.open("view=assess&plan=50/2&lot=50&aql=1&uql=5")
    assert "P1 = 1 % in a lot of 50 is D = 1, that is 2 %" in page.text_of("#judgement"), page.text_of("#judgement")


def check_csv(page, program, downloads):
    for query, arguments in (("view=curve&plan=50/2&plan=50/1/4%2B50/4/5&lot=1000",
                              ["50/2", "50/1/4+50/4/5", "--lot", "1000"]),
                             ("view=design", ["132/3/4"]),
                             ("view=standard&lot=2000&aql=0.65&scheme=1", ["125/2/3", "125/1/2", "50/1/2"])):
        page.open(query)
        status, expected, err = run_program(program, "curve", *arguments, "--csv")
        assert status == 0, err
        assert downloaded_csv(page, downloads) == expected, query


def check_errors(page):
    page.open("view=design")
    page.type_into("#field-uql", "0.5")
    page.until(lambda: page.error_beside("uql") != "", "the error beside the consumer's point")
    message = page.error_beside("uql")
    assert message == "the consumer's point must be above the AQL P1 (1 %)", message
    assert page.error_beside("aql") == ""
    assert page.find("#field-uql").get_attribute("aria-invalid") == "true"
    assert page.script("return document.getElementById('results').classList.contains('stale') &&"
                       " Number(getComputedStyle(document.getElementById('results')).opacity) < 0.6")
    page.type_into("#field-uql", "5")
    page.until(lambda: page.error_beside("uql") == "" and page.settled() and not page.script(
        "return document.getElementById('results').classList.contains('stale')"), "the error to go")
    # The curve view's lot of a model, named as the page names it.
    page.open("view=curve&plan=50/2&lot=60")
    page.type_into("#field-lot", "40")
    page.until(lambda: "more than a lot of 40" in page.error_beside("lot"), "the lot's error beside it")
    assert "--" not in page.error_beside("lot")


def check_labels(page):
    # The standard's plan as its table prints it, with the command line's note, and a picture.
    page.open("view=standard&lot=2000&aql=0.65&inspection=reduced")
    heading = page.text_of('.standard-plan[data-inspection="reduced"] h3')
    assert heading == "reduced inspection, single sampling: sample 50, Ac 1, Re 3", heading
    assert "normal inspection is reinstated" in page.text_of(".table-notes")
    assert page.svg("oc") is not None
    assert page.text_of('[data-fact="code_letter"]') == "K"
    text = page.text_of("#results")
    assert not re.search(r"\b[a-z]+_[a-z_]+\b", text), re.findall(r"\b[a-z]+_[a-z_]+\b", text)
    assert "AQL of n=" not in text  # the standard's AQL is an index here; levels go by their probabilities
    # Least inspection: one lot size, the model beside it, and pictures.
    page.open("view=inspection")
    assert page.find_all("#field-lot") == [] and len(page.find_all("#field-lot-size")) == 1
    assert len(page.find_all('input[name="lotmodel"]')) == 3
    assert page.svg("oc") is not None and page.svg("aoq") is not None
    # Poisson is named per 100 units everywhere.
    page.open("view=curve&plan=50/2&poisson=1")
    assert "Nonconformities per 100 units" in page.svg("oc")
    assert page.script("return document.querySelector('#oc-table th').textContent") == "per 100 units"
    assert "nonconformities per 100 units" in page.text_of("#levels-title")
    # The ASN picture gives each plan the colour of the OC picture.
    page.open("view=curve&plan=50/2&plan=50/1/4%2B50/4/5")
    _, oc_colours = picture_curves(page.svg("oc"))
    _, asn_colours = picture_curves(page.svg("asn"))
    assert oc_colours == asn_colours and len(set(oc_colours)) == 2, (oc_colours, asn_colours)
    # Percent or fraction: the page says it as the command line does.
    page.open("view=design&aql=0.01&uql=0.05&beta=0.10")
    assert "read as percent" in page.text_of("#warnings")


def check_print_layout(page):
    page.open("view=curve&plan=50/2&plan=80/7")
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        shown = page.script(
            "const shown = (css) => [...document.querySelectorAll(css)].some((e) => e.offsetParent !== null);"
            "const box = document.querySelector('#oc-table').closest('.table-box');"
            "return {form: shown('#inputs'), tabs: shown('[role=tab]'), download: shown('button.download'),"
            " pictures: shown('#oc-picture'), table: shown('#oc-table'),"
            " whole: box.scrollHeight <= box.clientHeight + 1}")
    finally:
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    assert shown == {"form": False, "tabs": False, "download": False, "pictures": True, "table": True,
                     "whole": True}, shown


def check_phone(page):
    page.screen(390, 844, mobile=True)
    try:
        for view in ["view=" + name for name in VIEWS] + list(MORE_STATES):
            page.open(view)
            width = page.script("return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
            assert width[0] <= width[1], (view, width)
            if view.startswith(WITHOUT_PICTURES):
                continue
            # The narrow pictures, and their smallest type at least 9 px on the screen.
            smallest = page.script(
                "let least = 1e9; for (const svg of document.querySelectorAll('figure svg')) {"
                " if (svg.dataset.layout !== 'narrow') return -1;"
                " const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;"
                " for (const t of svg.querySelectorAll('text')) {"
                "  const size = parseFloat(t.getAttribute('font-size') || t.closest('[font-size]').getAttribute('font-size'));"
                "  least = Math.min(least, size * scale); } } return least;")
            assert 9 <= smallest < 1e9, (view, smallest)
    finally:
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def chosen_view(page):
    return page.script("return document.querySelector('#views [aria-selected=true]').dataset.view")


def check_history_and_tabs(page):
    page.open("view=curve")
    page.choose_tab("design")
    assert page.script("return document.activeElement.dataset.view") == "design"
    page.type_into("#field-uql", "6")
    page.find("#field-alpha").click()  # the change is made
    page.until(lambda: ("uql", "6") in query_of(page.driver.current_url) and page.settled(), "the new input")
    page.driver.back()
    page.until(lambda: page.find("#field-uql").get_attribute("value") == "5" and page.settled(), "Back: the input")
    assert ("view", "design") in query_of(page.driver.current_url)
    page.driver.back()
    page.until(lambda: chosen_view(page) == "curve" and page.settled(), "Back: the curve view")
    page.driver.forward()
    page.until(lambda: chosen_view(page) == "design", "Forward: the design view")
    page.driver.forward()
    page.until(lambda: page.find("#field-uql").get_attribute("value") == "6", "Forward: the input")
    # The arrow keys move between the tabs, and focus stays on the tab chosen.
    from selenium.webdriver.common.keys import Keys
    page.find('[role="tab"][data-view="design"]').send_keys(Keys.ARROW_RIGHT)
    page.until(lambda: page.script("return document.activeElement.dataset.view") == "assess" and page.settled(),
               "the arrow key to choose the next tab")
    assert page.script("return document.activeElement.getAttribute('aria-selected')") == "true"
    assert page.script("return [...document.querySelectorAll('#views [role=tab]:not([hidden])')]"
                       ".map((t) => t.tabIndex)") == [-1, -1, 0, -1, -1]
    # The groups: a group's tab shows its views, the first at first and later the one last chosen in it;
    # the arrow keys move between the groups as between views; Back and Forward go through them.
    page.find('#groups [data-group="special"]').click()
    page.until(lambda: chosen_view(page) == "sequential" and page.settled(), "the special plans' first view")
    assert page.script("return [...document.querySelectorAll('#views [role=tab]:not([hidden])')]"
                       ".map((t) => t.dataset.view)") == ["sequential", "chain", "skiplot", "csp"]
    page.find('#groups [data-group="special"]').send_keys(Keys.ARROW_RIGHT)
    page.until(lambda: chosen_view(page) == "bayes" and page.settled(), "the arrow key to the next group")
    assert page.script("return document.activeElement.dataset.group") == "bayes"
    assert page.script("return document.getElementById('views').hidden") is True  # a group of one view
    page.find('#groups [data-group="bayes"]').send_keys(Keys.HOME)
    page.until(lambda: chosen_view(page) == "assess" and page.settled(), "Home: the first group, its view last chosen")
    page.driver.back()
    page.until(lambda: chosen_view(page) == "bayes" and page.settled(), "Back: the Bayesian view")
    page.driver.back()
    page.until(lambda: chosen_view(page) == "sequential" and page.settled(), "Back: the sequential view")
    assert page.script("return document.querySelector('#groups [aria-selected=true]').dataset.group") == "special"


def check_without_javascript(browser, address):
    profile = tempfile.mkdtemp(prefix="varnoke-nojs-")
    driver = start_browser(browser, profile, javascript=False)
    try:
        driver.get(address)
        text = driver.find_element("css selector", "body").text
        assert "This page needs JavaScript" in text and "varnoke-plan curve 50/2 80/7" in text, text
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def test(page, program, extras):
    check_number_rule(page)
    check_levels_colours_and_notes(page, program)
    check_design_and_assess(page, program)
    check_csv(page, program, extras["downloads"])
    check_errors(page)
    check_labels(page)
    check_print_layout(page)
    check_phone(page)
    check_history_and_tabs(page)
    check_without_javascript(extras["browser"], extras["address"])
    print("the classroom page works in %s" % extras["browser"])


if __name__ == "__main__":
    sys.exit(main_with(test))
