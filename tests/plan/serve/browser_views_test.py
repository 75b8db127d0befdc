#!/usr/bin/env python3
"""The classroom page's views of the special plans, the switching scheme and
Bayesian sampling in a real browser (headless Chromium), each against the
command line run for the same inputs:

- Sequential: Wald's lines (h1, h2, s also from their closed forms), the
  acceptance and rejection numbers by n, Pa and ASN at both points exact and
  by Wald, the OC and ASN table, the sample path, both CSVs;
- Chain (ChSP-1, its OC also from Pa = P0 + P1 P0^i) and its design, skip-lot
  (SkSP-2, also from Pa = (fP + (1-f)P^i)/(f + (1-f)P^i)), continuous sampling
  (CSP-1 and CSP-2) and its (i, f) table, with their CSVs and pictures;
- curtailed inspection's ASN in the curve view, the standard's multiple plans
  and the scheme's OC in the standard view;
- the Bayesian view's four questions: the prior and posterior table and Bayes
  factors, the lot's predictive, the plan table, a classical plan through the
  prior, with their CSVs and pictures;
- the Variables view: the levels and OC table of plans by variables beside
  an attribute plan (sigma known also against the normal closed form), under
  rectifying inspection with two limits, a plan at two risk points (its OC
  picture through `variables curve --at`), the design with its formula plan
  and the attribute plan of the same points (the published 44 and 24), the
  decision from measurements pasted (a table of bad data, each named with its
  line as `variables decide` names it, a long paste sent in parts, the
  command line shown run through the shell) and from a summary, with their
  CSVs;
- their refusals beside the field in the page's words, and their print layout.

Exits 77 (skipped) only when no Chromium is installed.
Usage: browser_views_test.py VARNOKE_PLAN
"""

import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

from browser_harness import downloaded_csv, main_with, picture_curves, query_of, run_program, value_at


def rows_of(page, css):
    """The cells of a table's body rows, as the page shows them."""
    return page.until(lambda: [page.script(
        "return [...document.querySelectorAll(arguments[0] + ' tbody tr')]"
        ".map((r) => [...r.cells].map((c) => c.textContent.trim()))", css)], "the rows of " + css)[0]


def text_table(out, header):
    """The rows under the line that starts with `header`, to the first blank line, split at blanks."""
    lines = out.split("\n")
    start = next(i for i, line in enumerate(lines) if line.strip().startswith(header)) + 1
    rows = []
    for line in lines[start:]:
        if not line.strip():
            break
        rows.append(line.split())
    return rows


def command(program, *arguments):
    status, out, err = run_program(program, *arguments)
    assert status == 0, (arguments, err)
    return out


def check_csvs(page, program, downloads, cases):
    """Each "Download CSV" of the page (in order) against the command's --csv."""
    buttons = page.find_all("button.download")
    assert len(buttons) == len(cases), (len(buttons), cases)
    for button, arguments in zip(buttons, cases):
        expected = command(program, *arguments, "--csv")
        name = {"sequential-design-csv": "sequential-numbers.csv", "sequential-curve-csv": "sequential-oc.csv",
                "chain-csv": "chain-oc.csv", "skiplot-csv": "skiplot-oc.csv", "csp-csv": "csp-table.csv",
                "csp-design-csv": "csp-design.csv", "scheme-oc-csv": "scheme-oc.csv", "curve-csv": "oc-table.csv",
                "bayes-plan-csv": "bayes-plans.csv", "bayes-infer-csv": "bayes-densities.csv",
                "bayes-lot-csv": "bayes-lot.csv", "bayes-assess-csv": "bayes-assess.csv",
                "variables-curve-csv": "variables-oc-table.csv"}[
                    button.get_attribute("data-endpoint")]
        assert downloaded_csv(page, downloads, name, button) == expected, (arguments, name)


def binomial(k, n, p):
    return math.comb(n, k) * p ** k * (1 - p) ** (n - k)


def check_sequential(page, program, downloads):
    inputs = ["--aql", "1", "--uql", "6", "--alpha", "0.05", "--beta", "0.10", "--path", "0010000001"]
    page.open("view=sequential&aql=1&uql=6&alpha=0.05&beta=0.10&path=0010000001")
    design = command(program, "sequential", "design", *inputs)
    curve = command(program, "sequential", "curve", *inputs)
    # Wald's lines as the command line prints them, and from their closed forms
    # (special_plans.md, S3: Montgomery's inputs give h1 1.221149, h2 1.567800, s 0.0281110).
    line = re.search(r"h1 = [0-9.]+, h2 = [0-9.]+, s = [0-9.]+", design).group(0)
    assert page.text_of('[data-fact="lines"]') == line, (page.text_of('[data-fact="lines"]'), line)
    g1, g2 = math.log(0.06 / 0.01), math.log(0.99 / 0.94)
    h1, h2, s = math.log(0.95 / 0.10) / (g1 + g2), math.log(0.90 / 0.05) / (g1 + g2), g2 / (g1 + g2)
    assert line == "h1 = %.6f, h2 = %.6f, s = %.7f" % (h1, h2, s), line
    assert "acceptance at n = 44, rejection at n = 2" in page.text_of('[data-fact="first"]')
    truncation = re.search(r"Truncated at n0 = (\d+) \(three times Wald's largest ASN, ([0-9.]+) at ([0-9.]+) %\)",
                           design)
    shown = page.text_of("#sequential-plan")
    assert "Truncated at n0 = " + truncation.group(1) in shown and truncation.group(2) + " at " + \
        truncation.group(3) + " %" in shown, shown
    assert re.search(r"midpoint of the lines, s n0 \+ \(h2 - h1\)/2 = ([0-9.]+)", design).group(1) in shown
    assert "Sample path of 10 items: rejected at n = 10 with 2 nonconforming" in design
    assert page.text_of('[data-fact="path"]') == "rejected at n = 10 with 2 nonconforming"
    # The numbers by n, in the runs the command line prints.
    expected = [row[:3] for row in text_table(design, "n    accept")]
    shown_runs = [[row[0].replace("\u2013", "-"), row[1], row[2]] for row in rows_of(page, "#sequential-numbers")]
    assert shown_runs == expected, (shown_runs, expected)
    assert rows_of(page, "#sequential-numbers")[-1][3] == "(truncation)"
    # Pa and ASN at both points, exact and Wald's.
    points = [line.split()[-2:] for line in design.split("\n") if re.match(r"(Pa|ASN) at [0-9.]+ %", line)]
    shown_points = [row[1:] for row in rows_of(page, "#sequential-points")]
    assert shown_points == points, (shown_points, points)
    # The OC and ASN table against sequential curve's.
    expected = [row[:5] for row in text_table(curve, "percent          Pa")]
    table = rows_of(page, "#oc-table")
    assert [row[:5] for row in table] == expected, ([row[:5] for row in table][:3], expected[:3])
    assert [row[5] for row in table if row[5]] == ["quality at Pa = 0.95", "quality at Pa = 0.5",
                                                  "quality at Pa = 0.1"], [row[5] for row in table]
    assert all(page.svg(name) is not None for name in ("lines", "oc", "asn"))
    assert "sample path" in page.svg("lines")
    check_csvs(page, program, downloads, [["sequential", "design", *inputs], ["sequential", "curve", *inputs]])


def check_chain(page, program, downloads):
    page.open("view=chain&n=20&i=3&lot-size=1000")
    out = command(program, "chain", "--n", "20", "--i", "3", "--lot-size", "1000")
    expected = text_table(out, "percent      ChSP-1")
    table = rows_of(page, "#oc-table")
    assert [row[:6] for row in table] == [row[:6] for row in expected], (table[:2], expected[:2])
    assert [row[6] for row in table] == [row[6] if len(row) > 6 else "" for row in expected]
    # ChSP-1 from its rule: Pa = P(0) + P(1) P(0)^i, with the single plans 20/0 and 20/1 beside it (on
    # the grid's rows, whose qualities are printed whole).
    for row in (row for row in table if not row[-1]):
        p = float(row[0]) / 100
        p0, p1 = binomial(0, 20, p), binomial(1, 20, p)
        assert abs(float(row[1]) - (p0 + p1 * p0 ** 3)) < 6e-7 and abs(float(row[2]) - p0) < 6e-7, row
    levels = re.search(r"exact: (AQL [0-9.]+), (IQL [0-9.]+), (UQL [0-9.]+)", out).groups()
    assert all(level + " %" in page.text_of('[data-fact="levels"]') for level in levels), levels
    assert page.svg("oc") is not None
    check_csvs(page, program, downloads, [["chain", "--n", "20", "--i", "3", "--lot-size", "1000"]])
    # The design for two points, with the OC of the plan found.
    page.open("view=chain&task=design&aql=0.2&uql=5&beta=0.10")
    out = command(program, "chain", "design", "--aql", "0.2", "--uql", "5", "--beta", "0.10")
    n, i = re.search(r"ChSP-1: n = (\d+), i = (\d+)", out).groups()
    assert page.text_of("#plan-found") == "Chain plan ChSP-1: n = %s, i = %s" % (n, i)
    assert re.search(r"the i from (\d+ to \d+) meet", out).group(1) in page.text_of('[data-fact="i-range"]')
    pa1, pa2 = re.search(r"Pa at 0.200 %: ([0-9.]+); Pa at 5.000 %: ([0-9.]+)", out).groups()
    assert page.text_of('[data-fact="pa-at-aql"]') == pa1 and page.text_of('[data-fact="pa-at-uql"]') == pa2
    check_csvs(page, program, downloads, [["chain", "--n", n, "--i", i]])


def check_skiplot(page, program, downloads):
    page.open("view=skiplot&plan=20/1&f=1/2&i=2&lot-size=1000")
    out = command(program, "skiplot", "20/1", "--f", "1/2", "--i", "2", "--lot-size", "1000")
    expected = text_table(out, "percent    skip-lot")
    table = rows_of(page, "#oc-table")
    assert [row[:7] for row in table] == [row[:7] for row in expected], (table[:2], expected[:2])
    assert [row[7] for row in table] == [" ".join(row[7:]) for row in expected]
    # SkSP-2 from its formula on the reference plan's Pa (on the grid's rows).
    for row in (row for row in table if not row[-1]):
        p = float(row[0]) / 100
        reference = binomial(0, 20, p) + binomial(1, 20, p)
        pa = (0.5 * reference + 0.5 * reference ** 2) / (0.5 + 0.5 * reference ** 2)
        assert abs(float(row[1]) - pa) < 6e-7 and abs(float(row[2]) - reference) < 6e-7, row
    assert page.svg("oc") is not None
    check_csvs(page, program, downloads, [["skiplot", "20/1", "--f", "1/2", "--i", "2", "--lot-size", "1000"]])


def check_csp(page, program, downloads):
    for query, arguments in (("view=csp&i=38&f=1/10", ["--i", "38", "--f", "1/10"]),
                             ("view=csp&type=2&i=10&f=0.5&k=4", ["--type", "2", "--i", "10", "--f", "0.5", "--k", "4"])):
        page.open(query)
        out = command(program, "csp", *arguments)
        expected = text_table(out, "percent         AFI")
        table = rows_of(page, "#oc-table")
        assert [row[:6] for row in table] == [row[:6] for row in expected], (query, table[:2], expected[:2])
        assert [row[6] for row in table] == [row[6] if len(row) > 6 else "" for row in expected]
        aoql = re.search(r"AOQL ([0-9.]+) % at ([0-9.]+) %", out).groups()
        assert page.text_of('[data-fact="aoql"]') == "%s %% at %s %% nonconforming" % aoql
        assert page.svg("aoq") is not None and page.svg("afi") is not None
        check_csvs(page, program, downloads, [["csp", *arguments]])
    # CSP-1's AOQL at f = 1/10, i = 38: 2.819 % (special_plans.md, CS1).
    page.open("view=csp&i=38&f=1/10")
    assert page.text_of('[data-fact="aoql"]').startswith("2.819 % at")
    # The (i, f) table of an AOQL.
    page.open("view=csp&task=design&aoql=2.9&type=2")
    out = command(program, "csp", "design", "--aoql", "2.9", "--type", "2")
    assert rows_of(page, "#design-table") == text_table(out, "f         i")
    check_csvs(page, program, downloads, [["csp", "design", "--aoql", "2.9", "--type", "2"]])
    # One f: the plan found, and its table.
    page.open("view=csp&task=design&aoql=4.94&design-f=1/4")
    out = command(program, "csp", "design", "--aoql", "4.94", "--f", "1/4")
    assert page.text_of("#plan-found") == out.strip().split("\n")[-1], (page.text_of("#plan-found"), out)
    check_csvs(page, program, downloads, [["csp", "--type", "1", "--i", "12", "--f", "1/4"]])


def check_curtailed(page, program, downloads):
    page.open("view=curve&plan=20/1&plan=50/1/4%2B50/4/5&curtailed=semi&at=10,20")
    arguments = ["curve", "20/1", "50/1/4+50/4/5", "--curtailed", "semi", "--at", "10,20"]
    out = command(program, *arguments)
    expected = text_table(out, "percent   n=20, ac=1")
    assert rows_of(page, "#oc-table") == [row + [""] for row in expected], (rows_of(page, "#oc-table"), expected)
    # The double plan's decisions stage by stage, as curve's text prints them.
    assert rows_of(page, "#stages-of-1") == text_table(out, "percent   accept 1")
    heads = page.script("return [...document.querySelectorAll('#oc-table th')].map((t) => t.textContent)")
    assert heads[2] == "semi-curtailed ASN of n=20, ac=1", heads
    assert page.svg("asn") is not None
    check_csvs(page, program, downloads, [arguments])


def check_standard(page, program, downloads):
    # A multiple plan as the table prints it.
    page.open("view=standard&lot=2000&level=II&aql=1.0&stages=7")
    out = command(program, "standard", "--lot", "2000", "--aql", "1.0", "--stages", "7")
    stages = [line.split()[2:] if line.strip().startswith("cumulative") else line.split()[2:]
              for line in out.split("\n") if re.match(r"  (cumulative sample|Ac \(cumulative\)|Re \(cumulative\))", line)]
    assert [row[1:] for row in rows_of(page, "#stages-normal")] == stages, (rows_of(page, "#stages-normal"), stages)
    notation = re.search(r"Plan for curve: (\S+)", out).group(1)
    assert page.text_of('[data-fact="plan-normal"]') == notation
    assert page.text_of('.standard-plan h3') == "normal inspection, multiple sampling: 7 samples of 32"
    check_csvs(page, program, downloads, [["curve", notation, "--yield", "0.95"]])
    # The scheme's OC.
    page.open("view=standard&lot=2000&level=II&aql=1.0&stages=1&scheme-oc=1")
    arguments = ["standard", "--lot", "2000", "--aql", "1.0", "--scheme-oc"]
    out = command(program, *arguments)
    expected = text_table(out, "percent  Pa scheme")
    table = rows_of(page, "#scheme-table")
    assert [row[:8] for row in table] == [row[:8] for row in expected], (table[:2], expected[:2])
    words = {"AQL of the table": "AQL of the table", "AQL of the scheme": "Pa = 0.95 for the scheme",
             "IQL of the scheme": "Pa = 0.5 for the scheme", "UQL of the scheme": "Pa = 0.05 for the scheme"}
    assert [row[8] for row in table] == [words[" ".join(row[8:])] if len(row) > 8 else "" for row in expected]
    single = re.search(r"n = \d+, Ac = \d+ \(Pa [0-9.]+ and [0-9.]+ there\)", out).group(0)
    assert page.text_of('[data-fact="single-plan"]') == single
    saving = re.search(r"inspects ([0-9.]+) units a lot at its AQL \((\d+ % \w+)\) and ([0-9.]+) at its UQL "
                       r"\((\d+ % \w+)\)", out).groups()
    assert page.text_of('[data-fact="saving"]') == "%s units a lot at 1.061 %% (%s) and %s at 4.951 %% (%s)" % saving
    scheme_levels = re.search(r"scheme +AQL ([0-9.]+) %, IQL ([0-9.]+) %, UQL ([0-9.]+) %", out).groups()
    assert page.level_cells()[0] == list(scheme_levels), (page.level_cells(), scheme_levels)
    assert page.svg("oc") is not None and "switching scheme" in page.svg("oc")
    # The scheme with reduced inspection: its plan, levels and table as the command's section gives them.
    section = out[out.index("The switching scheme with reduced inspection"):]
    expected = text_table(section, "percent  Pa scheme  Pa reduc.")
    table = rows_of(page, "#scheme-reduced-table")
    assert [row[:7] for row in table] == [row[:7] for row in expected], (table[:2], expected[:2])
    words = {"AQL of the table": "AQL of the table",
             "AQL of the scheme with reduced inspection": "Pa = 0.95 with reduced inspection",
             "IQL of the scheme with reduced inspection": "Pa = 0.5 with reduced inspection",
             "UQL of the scheme with reduced inspection": "Pa = 0.05 with reduced inspection"}
    assert [row[7] for row in table] == [words[" ".join(row[7:])] if len(row) > 7 else "" for row in expected], table
    assert page.text_of('[data-fact="plan-reduced"]') == re.search(r"\n  reduced    (\S.*)", section).group(1)
    reduced_levels = re.search(r"\n  reduced    (AQL .*)", section).group(1)
    assert page.text_of('[data-fact="levels-reduced"]') == reduced_levels, reduced_levels
    with_reduced = re.search(r"scheme +AQL ([0-9.]+) %, IQL ([0-9.]+) %, UQL ([0-9.]+) %", section).groups()
    assert page.level_cells()[3] == list(with_reduced), (page.level_cells(), with_reduced)
    assert "Z1.4-1993 (8.5)" in page.text_of("#scheme-reduced")
    assert "Scheme with reduced inspection" in page.svg("oc")
    # Reduced inspection and the switching rules are said, with the inputs the scheme cannot take hidden.
    assert "Table VIII" in page.text_of("#scheme")
    assert page.script("return document.querySelector('[data-field=inspection]').hidden") is True
    check_csvs(page, program, downloads, [arguments])


def check_bayes(page, program, downloads):
    prior = ["--aql", "1", "--rql", "5"]
    # What a sample says: the table of the prior and the posterior, the Bayes factors.
    page.open("view=bayes&task=infer&aql=1&rql=5&n=30&d=1")
    out = command(program, "bayes", "infer", *prior, "--n", "30", "--d", "1")
    lines = out.split("\n")
    start = next(k for k, line in enumerate(lines) if line.strip().startswith("prior")) + 1
    expected = [re.split(r" {3,}", line.strip())[1:] for line in lines[start:start + 8]]
    assert [row[1:] for row in rows_of(page, "#beta-table")] == expected, (rows_of(page, "#beta-table"), expected)
    factors = [list(m) for m in re.findall(r"against [^:]+: +(\S+)  \(ln (\S+)\)", out)]
    assert [row[1:] for row in rows_of(page, "#factors")] == factors, (rows_of(page, "#factors"), factors)
    assert page.text_of("#reading") == re.search(r"Reading: .*", out).group(0)
    assert re.search(r"Beta\(a = [0-9.]+, b = [0-9.]+\)", out).group(0) in page.text_of("#prior")
    # The words on what a Bayes factor is not.
    assert "It is not a probability" in page.text_of("#evidence")
    assert page.svg("densities") is not None
    check_csvs(page, program, downloads, [["bayes", "infer", *prior, "--n", "30", "--d", "1"]])
    # The lot's predictive.
    page.open("view=bayes&task=lot&aql=1&rql=5&n=30&d=1&lot=200")
    out = command(program, "bayes", "lot", *prior, "--n", "30", "--d", "1", "--lot", "200")
    regions = [line.split()[-1] for line in out.split("\n") if line.startswith("  P(")]
    regions.append(re.search(r"expected D: (\S+)", out).group(1))
    assert [row[1] for row in rows_of(page, "#lot-regions")] == regions, (rows_of(page, "#lot-regions"), regions)
    assert rows_of(page, "#distribution") == text_table(out, "D    probability")
    assert page.svg("lot") is not None
    check_csvs(page, program, downloads, [["bayes", "lot", *prior, "--n", "30", "--d", "1", "--lot", "200"]])
    # The plans that give a Bayes factor of 30, with their classical OC.
    page.open("view=bayes&task=plan&aql=1&rql=5")
    out = command(program, "bayes", "plan", *prior)
    assert rows_of(page, "#plans") == text_table(out, "c         n")
    assert page.svg("plans") is not None
    check_csvs(page, program, downloads, [["bayes", "plan", *prior]])
    # A classical plan through the prior.
    page.open("view=bayes&task=assess&aql=1&rql=5&plan=50/1")
    out = command(program, "bayes", "assess", "50/1", *prior)
    expected = [line.split()[-3:] for line in out.split("\n") if line.startswith("P(")]
    expected.append([""] + out.split("\n")[[k for k, line in enumerate(out.split("\n"))
                                           if line.startswith("BF, p < RQL")][0]].split()[-2:])
    assert [row[1:] for row in rows_of(page, "#through-prior")] == expected, (rows_of(page, "#through-prior"), expected)
    assert re.search(r"P\(accept\) = \S+, P\(reject\) = \S+\.", out).group(0) in page.text_of('[data-fact="before"]')
    check_csvs(page, program, downloads, [["bayes", "assess", "50/1", *prior]])
    # The prior's inputs stay when the question changes.
    page.type_into("#field-rql", "6")
    page.until(lambda: ("rql", "6") in query_of(page.driver.current_url) and page.settled(), "the new RQL")
    from selenium.webdriver.support.ui import Select
    Select(page.find("#field-task")).select_by_value("infer")
    page.until(lambda: ("task", "infer") in query_of(page.driver.current_url) and page.settled(),
               "the question changed")
    assert page.find("#field-rql").get_attribute("value") == "6"
    assert page.find("#field-n").is_displayed() and not page.find("#field-plan").is_displayed()


# ---- plans by variables -------------------------------------------------------------


def variables_levels(out):
    """The rows of `variables curve`'s levels table, its cells parted at three blanks or more."""
    lines = out.split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("plan ")) + 1
    rows = []
    for line in lines[start:]:
        if not line.strip() or line.startswith("(MSD"):
            break
        rows.append(re.split(r" {3,}", line.strip()))
    return rows


def variables_oc(out, values):
    """The rows of `variables curve`'s OC table: the percent, `values` numbers, and the level's name."""
    rows = []
    for row in text_table(out, "percent "):
        rows.append(row[:1 + values] + [" ".join(row[1 + values:])])
    return rows


def by_probability(rows, yield_fraction=0.95):
    """The level rows named by their probabilities, as the page names them where a risk point is shown."""
    words = {"AQL": "Pa = %g for " % yield_fraction, "IQL": "Pa = 0.5 for ", "UQL": "Pa = %g for " % (1 - yield_fraction)}
    return [row[:-1] + [re.sub(r"^(AQL|IQL|UQL) of ", lambda m: words[m.group(1)], row[-1])] for row in rows]


def page_levels(page):
    """The levels table as shown, without its key: plan, n, M, the three levels (and the MSD)."""
    return [[cell.strip() for cell in row] for row in rows_of(page, "#levels")]


def check_variables_curve(page, program, downloads):
    # Beside the attribute plan of similar protection: the levels and the sample sizes side by side.
    page.open("view=variables&plan=44,1.311&plan=24,1.309&attribute=77/7")
    arguments = ["variables", "curve", "44,1.311", "24,1.309", "--attribute", "77/7"]
    out = command(program, *arguments)
    expected = variables_levels(out)
    shown = page_levels(page)
    assert [[row[0]] + row[2:] for row in shown] == expected, (shown, expected)
    assert [row[1] for row in shown] == ["44", "24", "77"], shown
    assert "n=77, ac=7 inspects 77 units" in page.text_of("#sample-sizes")
    assert rows_of(page, "#oc-table") == variables_oc(out, 3), (rows_of(page, "#oc-table")[:3], variables_oc(out, 3)[:3])
    assert "sigma unknown (estimated by the sample standard deviation s" in out
    assert "\u03c3 unknown (estimated by the sample standard deviation s" in page.text_of("#setting")
    assert page.svg("oc") is not None and page.svg("aoq") is None
    check_csvs(page, program, downloads, [arguments])

    # Sigma known, one limit: every grid row against the closed form Pa = Phi(sqrt(n) (z_p - k)) (the
    # level rows, whose qualities are printed rounded, at Pa = 0.95, 0.5 and 0.05).
    page.open("view=variables&plan=24,1.309&known-sigma=1")
    normal = statistics.NormalDist()
    table = rows_of(page, "#oc-table")
    assert [row[1] for row in table if row[2]] == ["0.950000", "0.500000", "0.050000"]
    for row in (row for row in table if not row[2]):
        p = float(row[0]) / 100
        pa = 1.0 if p == 0 else normal.cdf(math.sqrt(24) * (normal.inv_cdf(1 - p) - 1.309))
        assert abs(float(row[1]) - pa) < 6e-7, (row, pa)
    assert [row[2] for row in table if row[2]] == ["AQL of n=24, k=1.309", "IQL of n=24, k=1.309",
                                                  "UQL of n=24, k=1.309"]

    # Two limits, the process off centre, rectifying inspection: the MSD, the AOQL, AOQ and ATI.
    page.open("view=variables&plan=20,1.5&known-sigma=1&limits=2&split=0.8&lot-size=500&at=1,2,5,10")
    arguments = ["variables", "curve", "20,1.5", "--known-sigma", "--limits", "2", "--split", "0.8",
                 "--lot-size", "500", "--at", "1,2,5,10"]
    out = command(program, *arguments)
    shown = page_levels(page)
    assert [[row[0]] + row[2:] for row in shown] == variables_levels(out), (shown, variables_levels(out))
    assert [row[:4] for row in rows_of(page, "#oc-table")] == [row[:4] for row in variables_oc(out, 3)]
    aoql = re.search(r"AOQL of n=20, k=1.5: (\S+ % at \S+ %)", out).group(1)
    assert page.text_of("#aoql").endswith(aoql), (page.text_of("#aoql"), aoql)
    assert "80 % of its nonconforming fraction above U" in page.text_of("#setting")
    assert all(page.svg(name) is not None for name in ("oc", "aoq", "ati"))
    check_csvs(page, program, downloads, [arguments])


def assess_lines(out):
    """Pa at the producer's and the consumer's point as `variables assess` or `design` prints them."""
    return re.findall(r"point +[0-9.]+ %: ([0-9.]+) \(at (?:least|most) [0-9.]+: (met|NOT met)\)", out)


def shown_pa(page, fact):
    text = page.text_of('[data-fact="%s"]' % fact)
    number, verdict = re.match(r"([0-9.]+) \(at (?:least|most) [0-9.]+: (met|not met)\)", text).groups()
    return number, verdict.replace("not", "NOT")


def check_variables_assess(page, program, downloads):
    page.open("view=variables&task=assess&plan=44,1.311&aql=5&uql=15&alpha=0.05&beta=0.10")
    points = ["--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.10"]
    status, out, err = run_program(program, "variables", "assess", "44,1.311", *points)
    assert status == 3, err
    # 44,1.311 accepts 0.94997 at 5 %, just under 0.95 (research/values/variables.md, V2).
    assert [shown_pa(page, "pa-at-aql"), shown_pa(page, "pa-at-uql")] == assess_lines(out) == \
        [("0.949968", "NOT met"), ("0.097237", "met")], assess_lines(out)
    assert page.text_of("#verdict") == out.strip().split("\n")[-1].replace("'", "\u2019") == \
        "The plan does not meet the producer\u2019s point."
    levels = re.search(r"AQL ([0-9.]+) % \(Pa = 0.95\), IQL ([0-9.]+) %, UQL ([0-9.]+) % \(Pa = 0.1\)", out).groups()
    assert page_levels(page)[0][3:6] == list(levels), (page_levels(page), levels)
    heads = page.script("return [...document.querySelectorAll('#levels th')].map((t) => t.textContent)")
    assert heads[3:6] == ["quality at Pa = 0.95", "at Pa = 0.5 (IQL)", "at Pa = 0.1"], heads
    # The attribute plan of the same two points, as design finds it, and the sample sizes side by side.
    attribute = command(program, "design", *points)
    label = re.search(r"Smallest plan: (n=\d+, ac=\d+)", attribute).group(1)
    assert label == "n=77, ac=7"
    assert page.text_of('[data-fact="attribute-plan"]').startswith(label)
    assert [row[2] for row in rows_of(page, "#sample-sizes")] == ["44", "77"]
    # The OC with the two points: the curve through Pa at five qualities as `variables curve --at` gives it.
    curves, _ = picture_curves(page.svg("oc"))
    qualities = [2.0, 5.0, 8.0, 12.0, 15.0]
    csv = command(program, "variables", "curve", "44,1.311", "--csv", "--at", ",".join(str(q) for q in qualities))
    expected = [float(row.split(",")[1]) for row in csv.strip().split("\n")[1:]]
    drawn = [value_at(curves[0], q) / 100 for q in qualities]
    assert all(abs(d - e) < 3e-3 for d, e in zip(drawn, expected)), (drawn, expected)
    arguments = ["variables", "curve", "44,1.311", "--attribute", "77/7"]
    assert rows_of(page, "#oc-table") == by_probability(variables_oc(command(program, *arguments), 2))
    check_csvs(page, program, downloads, [arguments])


def check_variables_design(page, program, downloads):
    points = ["--aql", "5", "--uql", "15", "--alpha", "0.05", "--beta", "0.10"]
    page.open("view=variables&task=design&aql=5&uql=15&alpha=0.05&beta=0.10")
    out = command(program, "variables", "design", *points)
    found = re.search(r"Smallest plan: (n = \d+, k = [0-9.]+ \(M = [0-9.]+ %\))", out).group(1)
    assert page.text_of("#plan-found") == found, (page.text_of("#plan-found"), found)
    k_range = re.search(r"Every k from .* with n = \d+ \(M from [0-9.]+ % to [0-9.]+ %\)", out).group(0)
    assert page.text_of('[data-fact="k-range"]') == k_range
    # The published design: n = 44, k from 1.3074 to 1.3109 (issue 22; research/values/variables.md, V2).
    assert re.match(r"Every k from 1\.307\d+ to 1\.3109\d+ meets both points with n = 44", k_range), k_range
    lines = assess_lines(out)
    assert [shown_pa(page, "pa-at-aql"), shown_pa(page, "pa-at-uql")] == lines[:2]
    assert [shown_pa(page, "formula-pa-at-aql"), shown_pa(page, "formula-pa-at-uql")] == lines[2:] == \
        [("0.952479", "met"), ("0.106411", "NOT met")], lines
    formula = re.search(r"= ([0-9.]+), k = ([0-9.]+)\n", out).groups()
    assert page.text_of('[data-fact="formula"]').endswith(" = %s, k = (zp1 z\u03b2 + zp2 z\u03b1)/(z\u03b1 + z\u03b2) = %s"
                                                           % formula), page.text_of('[data-fact="formula"]')
    assert page.text_of("#formula-verdict") == "The formula plan does not meet the consumer\u2019s point."
    # The sample sizes side by side: this design, the formula plan, sigma known (the published 24), attributes.
    known = command(program, "variables", "design", *points, "--known-sigma")
    assert re.search(r"Smallest plan: n = 24, k = 1\.309", known)
    attribute = re.search(r"Smallest plan: n=(\d+), ac=(\d+)", command(program, "design", *points)).groups()
    assert [row[2] for row in rows_of(page, "#sample-sizes")] == ["44", "43", "24", attribute[0]]
    # The OC table is curve's of the plan found, at its k to the last digit, beside the attribute plan.
    k = json.loads(command(program, "variables", "design", *points, "--json"))["k"]
    arguments = ["variables", "curve", "44,%r" % k, "--attribute", "%s/%s" % attribute]
    assert rows_of(page, "#oc-table") == by_probability(variables_oc(command(program, *arguments), 2))
    assert page.svg("oc") is not None and "The smallest plan and the formula plan" in page.svg("oc")
    check_csvs(page, program, downloads, [arguments])
    # Two limits: a design of M.
    page.open("view=variables&task=design&aql=1&uql=5&beta=0.10&limits=2&known-sigma=1")
    out = command(program, "variables", "design", "--aql", "1", "--uql", "5", "--beta", "0.10", "--limits", "2",
                  "--known-sigma")
    assert page.text_of("#plan-found") == re.search(r"Smallest plan: (.*)", out).group(1)
    assert page.text_of('[data-fact="msd"]') == re.search(r"MSD: ([0-9.]+ \(U - L\))", out).group(1).replace(
        "-", "\u2212")


def decide_run(program, plan, text, options):
    """`variables decide` on a file holding `text`: the status, the output and the message."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "lot.txt")
        with open(path, "w", encoding="utf-8") as lot:
            lot.write(text)
        status, out, err = run_program(program, "variables", "decide", plan, path, *options)
    return status, out, err.strip().replace("varnoke-plan: " + path + ": ", "")


def paste(page, text):
    """The measurements typed into the field as a user pastes them, and the page's answer."""
    field = page.find("#field-data")
    page.script("arguments[0].value = arguments[1];"
                "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));", field, text)
    page.until(lambda: "".join(v for k, v in query_of(page.driver.current_url) if k == "data") == text
               and page.settled(), "the paste")


def decide_facts(out):
    return {"lot": re.search(r"Lot of (n = .*)", out).group(1),
            "decision": re.search(r"(Decision: .*)", out).group(1)}


def check_variables_decide(page, program):
    # The data of the standard's Section B examples (research/values/variables.md, M6): mean 195,
    # s = 8.803408, Q_U = 1.590293 and an estimate of 2.1823 % above U 209.
    lot = "197\n188\n184\n205\n201\n"
    page.open("view=variables&task=decide&lot-plan=5,1.53&upper=209&data=" + lot.replace("\n", "%0A"))
    status, out, _ = decide_run(program, "5,1.53", lot, ["--upper", "209"])
    assert status == 0
    assert page.text_of('[data-fact="lot"]') == decide_facts(out)["lot"] == \
        "n = 5 measurements: mean 195, standard deviation s = 8.80341"
    assert page.text_of('[data-fact="q-upper"]').endswith(" = 1.590293") and "Q_U = (U - mean)/s = 1.590293" in out
    assert page.text_of('[data-fact="estimates"]') == "above U 2.182 %, total 2.182 %"
    assert "above U 2.182 %, total 2.182 %" in out
    assert page.text_of("#decision") == decide_facts(out)["decision"]
    # The command line shown, run through the shell, says the same as the file does.
    note = page.text_of("#results .command code")
    assert note.startswith("printf '%s\\n' 197 188 184 205 201 | varnoke-plan variables decide 5,1.53 - "), note
    piped = subprocess.run(["/bin/sh", "-c", note.replace("varnoke-plan", "'%s'" % program, 1)],
                           capture_output=True, text=True, timeout=60)
    assert (piped.returncode, piped.stdout) == (0, out), (piped, out)

    # Pasted with both limits (the M-method) and typed on: each decision as decide gives it for the same text.
    page.type_into("#field-lower", "180")
    page.until(lambda: ("lower", "180") in query_of(page.driver.current_url) and page.settled(), "the lower limit")
    status, out, _ = decide_run(program, "5,1.53", lot, ["--upper", "209", "--lower", "180"])
    assert page.text_of("#decision") == decide_facts(out)["decision"] and status == (0 if "ACCEPT" in out else 3)
    assert "p^L + p^U = 2.799 %" in page.text_of("#decision")  # 0.6169 % + 2.1823 % (M7)
    for text, options in (("10.1\n10.4\n9.8\n10.2\n10.0\n", ["--upper", "11"]),
                          ("10.1\n10.4\n9.8\n10.2\n11.9\n", ["--upper", "11", "--lower", "9"]),
                          ("\n  7.5\n7.5\n\n7.5\n7.5\n7.5  \n", ["--upper", "8"])):
        page.type_into("#field-lower", "")
        page.type_into("#field-upper", options[1])
        if len(options) > 2:
            page.type_into("#field-lower", options[3])
        paste(page, text)
        status, out, _ = decide_run(program, "5,1.53", text, options)
        assert status in (0, 3)
        page.until(lambda: page.text_of("#decision") == decide_facts(out)["decision"], "the decision on " + repr(text))
        assert page.text_of('[data-fact="lot"]') == decide_facts(out)["lot"]
        assert ("ACCEPT" in page.text_of("#decision")) == (status == 0)
    # All values equal: said, not divided by zero.
    assert "Note:" in out and page.find_all("#decided .notes")

    # Bad data: the message beside the field is decide's for the same text, without the file's name.
    page.type_into("#field-lower", "")
    page.type_into("#field-upper", "209")
    cases = [("197\n188\n12.5 mm\n205\n201\n", 'line 3: "12.5 mm" is not a number'),
             ("197\n188\nabc\n205\n201\n", 'line 3: "abc" is not a number'),
             ("197\n188\n184\n205\nnan\n", 'line 5: "nan" is not a number (NaN and infinity are not measurements)'),
             ("197\ninf\n184\n205\n201\n", 'line 2: "inf" is not a number (NaN and infinity are not measurements)'),
             ("197\n188\n184x\n205\n201\n", 'line 3: "184x" is not a number'),
             ("197\n1e999\n184\n205\n201\n", 'line 2: "1e999" is out of range'),
             ("197\n", "the text holds 1 measurement; a lot needs at least 2"),
             ("\n\n", "the text holds no measurements"),
             ("197\n188\n184\n205\n", "the lot has 4 measurements, the plan n=5, k=1.53 takes 5"),
             ("a,b\n1,2\n", 'line 1: "a,b" is not a number (a CSV text needs its column)')]
    for text, words in cases:
        paste(page, text)
        page.until(lambda: page.error_beside("data") != "", "the error beside the measurements, " + repr(text))
        status, _, message = decide_run(program, "5,1.53", text, ["--upper", "209"])
        assert status == 2, (text, status)
        shown = page.error_beside("data")
        assert shown == words, (text, shown, words)
        assert message == words.replace("the text ", "").replace("a CSV text needs its column",
                                                                 "a CSV file needs --column"), (message, words)
        assert page.script("return document.getElementById('results').classList.contains('stale')")
    # A CSV text with its column by name.
    page.type_into("#field-column", "diameter")
    csv = "part,diameter\n1,197\n2,188\n3,184\n4,205\n5,201\n"
    paste(page, csv)
    status, out, _ = decide_run(program, "5,1.53", csv, ["--upper", "209", "--column", "diameter"])
    page.until(lambda: page.error_beside("data") == "" and page.find_all("#decision"), "the CSV's decision")
    assert page.text_of("#decision") == decide_facts(out)["decision"]
    page.type_into("#field-column", "")

    # A long paste goes in parts of at most 512 bytes each and is read whole: 150 measurements.
    values = "".join("%.4f\n" % (100 + 3 * math.sin(i)) for i in range(150))
    page.type_into("#field-lot-plan", "150,1.8")
    paste(page, values)
    assert len([1 for k, v in query_of(page.driver.current_url) if k == "data"]) >= 2
    status, out, _ = decide_run(program, "150,1.8", values, ["--upper", "209"])
    page.until(lambda: page.find_all("#decision") and page.text_of("#decision") == decide_facts(out)["decision"],
               "the decision on 150 measurements")
    # Beyond what one request holds, the page says so beside the field and names the command line.
    paste(page, values * 12)
    page.until(lambda: "too many measurements for the page" in page.error_beside("data"), "the page's refusal")
    assert "varnoke-plan variables decide PLAN FILE" in page.error_beside("data")

    # The summary: the published decisions of JASP's tests (research/values/variables.md, D2, D3).
    for query, arguments in (("lot-plan=24,1.309&source=summary&mean=1.5&sd=1&lower=0.1",
                              ["24,1.309", "--mean", "1.5", "--sd", "1", "--lower", "0.1"]),
                             ("lot-plan=24,1.309&source=summary&mean=1.5&sd=1&sigma=2.4&lower=0.5",
                              ["24,1.309", "--mean", "1.5", "--sd", "1", "--sigma", "2.4", "--lower", "0.5"])):
        page.open("view=variables&task=decide&" + query)
        status, out, err = run_program(program, "variables", "decide", *arguments)
        assert page.text_of("#decision") == decide_facts(out)["decision"], (page.text_of("#decision"), out)
        assert page.text_of('[data-fact="lot"]') == decide_facts(out)["lot"]
    assert page.text_of("#decision") == "Decision: REJECT (Q_L = 0.416667 < k = 1.309)"
    assert page.text_of('[data-fact="sigma"]') == "known: 2.4 (the indices use it; s is shown, not used)"


def check_variables_errors(page):
    for query, field, words in (
            ("view=variables&plan=44", "plan",
             "plan 44: a plan by variables is n,k (for example 44,1.311); written n alone it needs its M"),
            ("view=variables&plan=44,1.311&lot-size=20", "lot-size",
             "plan n=44, k=1.311 takes 44 units, more than a lot of 20"),
            ("view=variables&plan=30&limits=2&m-lower=1", "m-lower", "M_L and M_U go together: give both"),
            ("view=variables&task=assess&plan=44,1.311&aql=5&uql=1", "uql",
             "the consumer's point must be above the AQL P1 (5 %)"),
            ("view=variables&task=decide&lot-plan=5,1.53&data=1%0A2%0A3%0A4%0A5&lower=9&upper=3", "lower",
             "the lower limit must be below the upper limit U (3)"),
            ("view=variables&task=decide&lot-plan=5,1.53&data=1%0A2%0A3%0A4%0A5", "upper",
             "give a limit on the measurement: the lower L, the upper U, or both"),
            ("view=variables&task=decide&lot-plan=5,1.53&source=summary&mean=3&upper=5", "sd",
             "with \u03c3 unknown a summary needs s, the sample standard deviation (or give the known \u03c3)"),
            ("view=variables&task=decide&lot-plan=5,1.53&source=summary&mean=3&upper=5&sigma=0", "sigma",
             "the known \u03c3 must be above 0"),
            ("view=variables&task=decide&lot-plan=5,x&data=1%0A2&upper=3", "lot-plan", "\u201cx\u201d is not a number")):
        page.open(query)
        page.until(lambda: page.error_beside(field) != "", "the error beside " + field)
        message = page.error_beside(field)
        assert message == words and "--" not in message, (query, message)


def check_errors(page):
    # Refusals of the new views beside their fields, in the page's words.
    for query, field, words in (
            ("view=chain&n=20&i=0", "i", "the number of preceding samples must be at least 1"),
            ("view=csp&i=0&f=1/10", "i", "the clearance number must be at least 1"),
            ("view=csp&task=design&aoql=", "aoql", "give the AOQL, in percent"),
            ("view=bayes&task=infer&aql=1&rql=5&prior=beta&a=2&n=30&d=1", "b", "the beta prior needs a and b"),
            ("view=sequential&aql=1&uql=6&path=01&path-at=5", "path-at",
             "give a sample path or a quality to simulate one at, not both"),
            ("view=bayes&task=infer&aql=5&rql=1&n=30&d=1", "aql", "the AQL must be below the RQL (1 %)"),
            ("view=sequential&aql=6&uql=1", "uql", "the consumer's point must be above the AQL P1 (6 %)")):
        page.open(query)
        page.until(lambda: page.error_beside(field) != "", "the error beside " + field)
        message = page.error_beside(field)
        assert words in message and "--" not in message, (query, message)


def check_print(page):
    """The print layout of the new views: no tabs or inputs, the pictures, every table whole."""
    for query in ("view=sequential", "view=bayes&task=lot&aql=1&rql=5&n=30&d=1&lot=200",
                  "view=standard&lot=2000&level=II&aql=1.0&stages=1&scheme-oc=1",
                  "view=variables&task=design&aql=5&uql=15&beta=0.10"):
        page.open(query)
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown = page.script(
                "const shown = (css) => [...document.querySelectorAll(css)].some((e) => e.offsetParent !== null);"
                "return {form: shown('#inputs'), tabs: shown('[role=tab]'), download: shown('button.download'),"
                " pictures: shown('figure svg'), tables: [...document.querySelectorAll('.table-box')].every("
                "  (box) => box.offsetParent !== null && box.scrollHeight <= box.clientHeight + 1)}")
        finally:
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        assert shown == {"form": False, "tabs": False, "download": False, "pictures": True, "tables": True}, \
            (query, shown)


def test(page, program, extras):
    downloads = extras["downloads"]
    check_sequential(page, program, downloads)
    check_chain(page, program, downloads)
    check_skiplot(page, program, downloads)
    check_csp(page, program, downloads)
    check_curtailed(page, program, downloads)
    check_standard(page, program, downloads)
    check_bayes(page, program, downloads)
    check_variables_curve(page, program, downloads)
    check_variables_assess(page, program, downloads)
    check_variables_design(page, program, downloads)
    check_variables_decide(page, program)
    check_variables_errors(page)
    check_errors(page)
    check_print(page)
    print("the special plans', the scheme's, the Bayesian and the Variables views agree with the command line in %s"
          % extras["browser"])


if __name__ == "__main__":
    sys.exit(main_with(test))
