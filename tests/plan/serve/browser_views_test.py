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
- their refusals beside the field in the page's words, and their print layout.

Exits 77 (skipped) only when no Chromium is installed.
Usage: browser_views_test.py VARNOKE_PLAN
"""

import math
import re
import sys

from browser_harness import downloaded_csv, main_with, query_of, run_program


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
                "bayes-lot-csv": "bayes-lot.csv", "bayes-assess-csv": "bayes-assess.csv"}[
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
                  "view=standard&lot=2000&level=II&aql=1.0&stages=1&scheme-oc=1"):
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
    check_errors(page)
    check_print(page)
    print("the special plans', the scheme's and the Bayesian views agree with the command line in %s"
          % extras["browser"])


if __name__ == "__main__":
    sys.exit(main_with(test))
