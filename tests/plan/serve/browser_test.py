#!/usr/bin/env python3
"""The classroom page in a real browser (headless Chromium through chromedriver).

Starts `varnoke-plan serve --port 0`, loads the page, types plans and sees the
levels table and the OC picture change, provokes errors and sees them beside
the field that caused them, reloads the shared address and sees the inputs
restored, and switches to the design, least-inspection and standard forms. Exits 77 (skipped) only when no
Chromium is installed.

Usage: browser_test.py VARNOKE_PLAN [--screenshot FILE.png]
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

SKIPPED = 77
TIMEOUT = 20  # seconds for any one thing to appear on the page


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def start_server(program):
    server = subprocess.Popen([program, "serve", "--port", "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    prefix = "Serving the classroom page at "
    if not line.startswith(prefix):
        server.kill()
        sys.exit("serve printed %r instead of its address; stderr: %s" % (line, server.stderr.read()))
    return server, line[len(prefix):].strip()


def start_browser(browser, profile):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for argument in ("--headless=new", "--user-data-dir=" + profile, "--window-size=1280,1300",
                     "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                     "--disable-extensions", "--hide-scrollbars"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(executable_path=driver_path), options=options)


class Page:
    def __init__(self, driver):
        from selenium.common.exceptions import StaleElementReferenceException
        from selenium.webdriver.support.ui import WebDriverWait
        self.driver = driver
        # A condition may read the results while the page redraws them: try again.
        self.wait = WebDriverWait(driver, TIMEOUT, ignored_exceptions=(StaleElementReferenceException,))

    def find(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def text_of(self, css):
        """The element's text, read again when the page redraws it meanwhile."""
        return self.until(lambda: [self.find(css).text], "the text of " + css)[0]

    def find_all(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def until(self, condition, what):
        try:
            return self.wait.until(lambda _driver: condition())
        except Exception as failure:  # a timeout, or a stale element on the way
            raise AssertionError("waited %d s for %s (%s)" % (TIMEOUT, what, type(failure).__name__))

    def settled(self):
        """The last request answered: the page marks its body when it has drawn the answer."""
        return self.driver.execute_script(
            "return document.body.dataset.state === 'done' && !document.querySelector('.pending')")

    def type_into(self, css, text):
        field = self.find(css)
        field.clear()
        field.send_keys(text)

    def plan_labels(self):
        return [row.find_elements("css selector", "td")[0].text for row in self.find_all("#levels tbody tr")]

    def oc_path(self, index=0):
        paths = self.find_all('#oc-picture path[data-plan="%d"]' % index)
        return paths[0].get_attribute("d") if paths else None

    def error_beside(self, name):
        return self.text_of("#error-" + name)


def query_of(address):
    return urllib.parse.parse_qsl(urllib.parse.urlsplit(address).query, keep_blank_values=True)


def check_page(page, address):
    driver = page.driver
    driver.get(address)

    # The first view: the curve of the two default plans.
    page.until(lambda: page.plan_labels() == ["n=50, ac=2", "n=80, ac=7"], "the default plans' levels")
    first_path = page.oc_path(0)
    assert first_path and first_path.startswith("M"), first_path
    header = page.text_of("#levels thead")
    assert header.count("varnoke") == 3, header

    # Typing plans changes the table and the picture, and the address.
    page.type_into("#field-plan", "50/1/4+50/4/5 80/2")
    page.until(lambda: page.plan_labels() == ["50/1/4+50/4/5", "n=80, ac=2"], "the typed plans' levels")
    page.until(lambda: page.oc_path(0) not in (None, first_path), "the OC picture to change")
    page.until(lambda: page.find_all("#asn-picture"), "the ASN picture of the double plan")
    page.until(lambda: ("plan", "50/1/4+50/4/5") in query_of(driver.current_url), "the plans in the address")
    aql_cell = page.text_of('#levels tbody tr[data-plan="1"] td[data-level="aql"]')
    assert float(aql_cell) > 0, aql_cell

    # A bad yield: the message appears beside the yield, the table stays.
    page.type_into("#field-yield", "0.5")
    page.until(lambda: "0.75 ... 0.99" in page.error_beside("yield"), "the yield's error beside its field")
    assert "invalid" in page.find("#field-yield").get_attribute("class")
    assert page.error_beside("plan") == ""
    assert page.plan_labels() == ["50/1/4+50/4/5", "n=80, ac=2"]

    page.type_into("#field-yield", "0.9")
    page.until(lambda: page.error_beside("yield") == "" and page.settled(), "the yield's error to go")

    # A lot size: the model changes; a lot smaller than the sample is refused beside the lot size.
    page.find("#model-lot").click()
    page.type_into("#field-lot", "60")
    page.until(lambda: "more than the lot" in page.error_beside("lot"), "the lot's error beside its field")
    page.type_into("#field-lot", "1000")
    page.until(lambda: "a lot of 1000 units" in page.find("#results h2").text, "the finite-lot model")
    page.until(page.settled, "the answer for the lot")
    page.until(lambda: page.find_all("#aoq-picture") and page.find_all("#ati-picture"), "the AOQ and ATI pictures")
    aoq_text = page.text_of("#aoq-picture")
    assert "AOQL" in aoq_text, aoq_text

    # A malformed plan, named with its value.
    page.type_into("#field-plan", "50/x 80/2")
    page.until(lambda: "50/x" in page.error_beside("plan"), "the plan's error beside its field")
    page.type_into("#field-plan", "50/1/4+50/4/5 80/2")
    page.until(lambda: page.error_beside("plan") == "" and page.settled(), "the plan's error to go")

    # The address restores every input.
    shared = driver.current_url
    assert ("yield", "0.9") in query_of(shared) and ("lot", "1000") in query_of(shared), shared
    driver.get("about:blank")
    driver.get(shared)
    page.until(lambda: page.plan_labels() == ["50/1/4+50/4/5", "n=80, ac=2"], "the shared page's levels")
    assert page.find("#field-plan").get_attribute("value") == "50/1/4+50/4/5 80/2"
    assert page.find("#field-yield").get_attribute("value") == "0.9"
    assert page.find("#model-lot").is_selected()
    assert page.find("#field-lot").get_attribute("value") == "1000"

    # The pictures can be saved: the link downloads the SVG text of the picture.
    link = page.find('a[data-save="oc-curve.svg"]')
    assert link.get_attribute("href").startswith("blob:"), link.get_attribute("href")
    downloads = tempfile.mkdtemp(prefix="varnoke-downloads-")
    try:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        link.click()
        saved_file = os.path.join(downloads, "oc-curve.svg")
        page.until(lambda: os.path.exists(saved_file) and os.path.getsize(saved_file) > 0, "the saved SVG file")
        with open(saved_file, encoding="utf-8") as saved:
            text = saved.read()
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    assert text.startswith("<svg") and 'xmlns="http://www.w3.org/2000/svg"' in text, text[:200]
    assert text.count("<path") >= 2 and "Operating characteristic" in text, text[:400]

    # Another command: the design form finds the smallest plan.
    page.find('nav button[data-view="design"]').click()
    page.until(lambda: page.plan_labels() == ["n=132, ac=3"], "the designed plan")
    assert ("view", "design") in query_of(driver.current_url)
    page.type_into("#field-uql", "0.5")
    page.until(lambda: page.error_beside("aql") != "", "the design's error beside the AQL")

    # Least inspection: a plan for an LTPD in a lot of 2000 at a process average of 1 %.
    page.find('nav button[data-view="inspection"]').click()
    page.until(lambda: len(page.plan_labels()) == 1 and page.settled(), "the plan of least inspection")
    assert ("lot", "2000") in query_of(driver.current_url), driver.current_url

    # The standard scheme: lot 2000 at level II and AQL 1.0 is code letter K, 125/3/4.
    page.find('nav button[data-view="standard"]').click()
    page.until(lambda: page.plan_labels() == ["normal: 125/3/4"], "the standard's plan")
    assert page.text_of('dd[data-fact="code_letter"]') == "K"
    pa = page.text_of('#levels td[data-column="pa_at_aql"]')
    assert 0.9 < float(pa) < 1, pa
    page.driver.execute_script(
        "const s = document.querySelector('#field-scheme'); s.value = '1';"
        "s.dispatchEvent(new Event('change', {bubbles: true}));")
    page.until(lambda: page.plan_labels() == ["normal: 125/3/4", "tightened: 125/2/3", "reduced: 50/1/2"],
               "the normal, tightened and reduced plans")
    assert ("scheme", "1") in query_of(driver.current_url), driver.current_url
    page.type_into("#field-lot", "1")
    page.until(lambda: "at least 2" in page.error_beside("lot"), "the standard's lot error beside its field")


def take_screenshot(page, address, path):
    driver = page.driver
    query = "view=curve&plan=50/2&plan=80/7&plan=132/3&plan=50/1/4+50/4/5&yield=0.95"
    driver.get(address + "?" + query)
    page.until(lambda: len(page.plan_labels()) == 4 and page.settled(), "the screenshot's page")
    height = driver.execute_script("return document.documentElement.scrollHeight")
    driver.set_window_size(1280, min(max(900, height + 20), 2400))
    page.until(page.settled, "the page after resizing")
    driver.save_screenshot(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--screenshot")
    arguments = parser.parse_args()

    browser = find_browser()
    if browser is None:
        print("SKIPPED: no Chromium installed (tools/install-deps installs chromium and chromium-driver)")
        return SKIPPED
    import selenium  # noqa: F401  -- python3-selenium must be there when Chromium is

    server, address = start_server(arguments.program)
    profile = tempfile.mkdtemp(prefix="varnoke-browser-")
    driver = None
    try:
        driver = start_browser(browser, profile)
        page = Page(driver)
        if arguments.screenshot:
            take_screenshot(page, address, arguments.screenshot)
        else:
            check_page(page, address)
            # A refused request is logged by the browser itself; anything else is the page's fault.
            logs = [entry for entry in driver.get_log("browser") if entry.get("level") == "SEVERE"
                    and "the server responded with a status of 400" not in entry.get("message", "")]
            assert not logs, "the page's console shows errors: %s" % logs
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.send_signal(signal.SIGTERM)
        status = server.wait(timeout=20)
    if status != 0:
        sys.exit("serve exited with status %d after SIGTERM" % status)
    print("the classroom page works in %s" % browser)
    return 0


if __name__ == "__main__":
    sys.exit(main())
