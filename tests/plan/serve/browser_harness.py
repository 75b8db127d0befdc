"""What the browser tests of the classroom page share: the server started as
a user starts it, headless Chromium through chromedriver, waits that read the
page again when it redraws, the command line run for the same request, and
reading the program's own SVG pictures back into qualities and probabilities.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

SKIPPED = 77
TIMEOUT = 30  # seconds for any one thing to appear on the page
VIEWS = ("curve", "design", "assess", "inspection", "standard", "sequential", "chain", "skiplot", "csp", "bayes",
         "variables")
# Each view's other tasks and choices, which show other tables and pictures.
MORE_STATES = ("view=chain&task=design&aql=0.2&uql=5&beta=0.10", "view=csp&task=design&aoql=2.9&type=2",
               "view=csp&task=design&aoql=4.94&design-f=1/4", "view=csp&type=2&i=10&f=1/2&k=4",
               "view=bayes&task=lot&aql=1&rql=5&n=30&d=1&lot=200", "view=bayes&task=plan&aql=1&rql=5",
               "view=bayes&task=assess&aql=1&rql=5&plan=50/1&prior=history&history=2/100",
               "view=standard&lot=2000&level=II&aql=1.0&stages=1&scheme-oc=1",
               "view=standard&lot=2000&level=II&aql=1.0&stages=7&inspection=normal",
               "view=curve&plan=50/2&curtailed=full",
               "view=variables&plan=20,1.5&known-sigma=1&limits=2&lot-size=500",
               "view=variables&task=assess&plan=44,1.311&aql=5&uql=15&beta=0.10",
               "view=variables&task=design&aql=5&uql=15&beta=0.10",
               "view=variables&task=decide&lot-plan=5,1.53&data=197%0A188%0A184%0A205%0A201%0A&upper=209&lower=180")
# The states whose results hold no picture (a table alone, a decision).
WITHOUT_PICTURES = ("view=csp&task=design&aoql=2.9", "view=variables&task=decide")
AXE_PATHS = (os.environ.get("VARNOKE_AXE", ""),
             "/usr/local/lib/varnoke-tests/node_modules/axe-core/axe.min.js",
             "/usr/share/javascript/axe-core/axe.min.js")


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


def start_browser(browser, profile, size=(1280, 1000), javascript=True, downloads=None):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for argument in ("--headless=new", "--user-data-dir=" + profile, "--window-size=%d,%d" % size,
                     "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                     "--disable-extensions", "--hide-scrollbars", "--force-device-scale-factor=1"):
        options.add_argument(argument)
    prefs = {}
    if not javascript:
        prefs["profile.managed_default_content_settings.javascript"] = 2
    if downloads:
        prefs.update({"download.default_directory": downloads, "download.prompt_for_download": False})
    if prefs:
        options.add_experimental_option("prefs", prefs)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    driver = webdriver.Chrome(service=Service(executable_path=driver_path), options=options)
    driver.set_window_size(*size)
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


class Page:
    def __init__(self, driver, address):
        from selenium.common.exceptions import StaleElementReferenceException
        from selenium.webdriver.support.ui import WebDriverWait
        self.driver = driver
        self.address = address
        # A condition may read the results while the page redraws them: try again.
        self.wait = WebDriverWait(driver, TIMEOUT, ignored_exceptions=(StaleElementReferenceException,))

    def open(self, query=""):
        self.driver.get(self.address + ("?" + query if query else ""))
        self.until(self.settled, "the page to answer " + query)

    def find(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def find_all(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def script(self, text, *arguments):
        return self.driver.execute_script(text, *arguments)

    def until(self, condition, what):
        try:
            return self.wait.until(lambda _driver: condition())
        except Exception as failure:  # a timeout, or a stale element on the way
            raise AssertionError("waited %d s for %s (%s: %s)" % (TIMEOUT, what, type(failure).__name__, failure))

    def text_of(self, css):
        """The element's text, read again when the page redraws it meanwhile."""
        return self.until(lambda: [self.find(css).text], "the text of " + css)[0]

    def settled(self):
        """The last request answered: the page marks its body when it has drawn the answer."""
        return self.script("return document.body.dataset.state === 'done'")

    def type_into(self, css, text):
        field = self.find(css)
        field.clear()
        field.send_keys(text)

    def screen(self, width, height, mobile=False):
        """The page as a screen of width x height CSS pixels shows it (a phone's with `mobile`)."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})

    def full_screenshot(self, path):
        """The whole page, as tall as its content, at the screen's width."""
        import base64
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def choose_tab(self, view):
        tab = self.find('#views [role="tab"][data-view="%s"]' % view)
        if not tab.is_displayed():  # a view of another group: that group's tab first
            self.find('#groups [data-group="%s"]' % tab.get_attribute("data-group")).click()
            self.until(lambda: self.settled(), "the group of the %s view" % view)
        tab = self.find('#views [role="tab"][data-view="%s"]' % view)
        if tab.get_attribute("aria-selected") != "true":
            tab.click()
        self.until(lambda: ("view", view) in query_of(self.driver.current_url) and self.settled(),
                   "the %s view" % view)

    def error_beside(self, name):
        return self.text_of("#error-" + name)

    def plan_labels(self):
        return self.script("return [...document.querySelectorAll('#levels tbody tr')]"
                           ".map((row) => row.cells[0].textContent)")

    def level_cells(self):
        """The levels table's exact AQL, IQL and UQL cells of each plan, as shown."""
        return self.script(
            "return [...document.querySelectorAll('#levels tbody tr')].map((row) => ['aql', 'iql', 'uql']"
            ".map((key) => row.querySelector('[data-column=' + key + ']').textContent))")

    def svg(self, name):
        return self.script("const s = document.getElementById(arguments[0] + '-picture');"
                           "return s ? s.outerHTML : null", name)


def downloaded_csv(page, downloads, name="oc-table.csv", button=None):
    """What "Download CSV" (the first on the page, or `button`) saves as `name`."""
    target = os.path.join(downloads, name)
    if os.path.exists(target):
        os.remove(target)
    (button or page.find("button.download")).click()
    page.until(lambda: os.path.exists(target) and os.path.getsize(target) > 0, "the downloaded CSV")
    with open(target, encoding="utf-8") as saved:
        return saved.read()


def query_of(address):
    return urllib.parse.parse_qsl(urllib.parse.urlsplit(address).query, keep_blank_values=True)


def run_program(program, *arguments):
    done = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def oc_at(program, plan_arguments, qualities):
    """Pa of each plan at each quality, read from `curve --csv --at`."""
    status, out, err = run_program(program, "curve", *plan_arguments, "--csv",
                                   "--at", ",".join(repr(q) for q in qualities))
    assert status == 0, err
    rows = out.strip().split("\n")[1:]
    return [float(row.split(",")[1]) for row in rows]


NUMBER = r"-?[0-9.]+"


def picture_curves(svg):
    """The curves of one of the program's pictures as lists of (quality, value),
    read back through the frame: the plot's border and the numbers at the ticks
    of both axes. Also the curves' stroke colours, in order."""
    border = re.search(r'<rect x="(%s)" y="(%s)" width="(%s)" height="(%s)" fill="none" stroke="black" '
                       r'stroke-width="1.5"' % ((NUMBER,) * 4), svg)
    assert border, svg[:300]
    left, top, width, height = (float(v) for v in border.groups())
    bottom = top + height
    x_ticks = [(float(x), float(v)) for x, y, v in
               re.findall(r'<text x="(%s)" y="(%s)" text-anchor="middle">(%s)</text>' % (NUMBER, NUMBER, NUMBER), svg)
               if bottom < float(y) < bottom + 40]
    y_ticks = [(float(y), float(v)) for y, v in
               re.findall(r'<text x="%s" y="(%s)" text-anchor="end">(%s)</text>' % (NUMBER, NUMBER, NUMBER), svg)]
    x_last = max(x_ticks)
    y_last = min(y_ticks)  # the highest tick
    x_scale = x_last[1] / (x_last[0] - left)
    y_scale = y_last[1] / (bottom - (y_last[0] - 5))  # tick numbers stand 5 units below their tick
    curves, colours = [], []
    for colour, points in re.findall(r'<polyline fill="none" stroke="([^"]+)"[^>]* points="([^"]+)"', svg):
        pairs = [tuple(float(v) for v in p.split(",")) for p in points.split()]
        curves.append([((x - left) * x_scale, (bottom - y) * y_scale) for x, y in pairs])
        colours.append(colour)
    return curves, colours


def value_at(curve, quality):
    """The curve's value at a quality, between its two nearest points."""
    for (x0, y0), (x1, y1) in zip(curve, curve[1:]):
        if x0 <= quality <= x1:
            return y0 + (y1 - y0) * (quality - x0) / (x1 - x0) if x1 > x0 else y0
    raise AssertionError("quality %g is not on the curve" % quality)


def axe_source():
    for path in AXE_PATHS:
        if path and os.path.exists(path):
            with open(path, encoding="utf-8") as source:
                return source.read()
    return None


def run_axe(page, source):
    """The accessibility check of the page as it stands: the violations of the
    serious and critical kind, as [(rule, impact, [targets])]."""
    page.script(source)
    result = page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations.map("
        "  (v) => [v.id, v.impact, v.nodes.map((n) => n.target.join(' ')).slice(0, 5)])),"
        "  (e) => done([['axe failed', 'critical', [String(e)]]]));")
    return [v for v in result if v[1] in ("serious", "critical")]


def console_errors(driver):
    # A refused request is logged by the browser itself; anything else is the page's fault.
    return [entry for entry in driver.get_log("browser") if entry.get("level") == "SEVERE"
            and "the server responded with a status of 4" not in entry.get("message", "")]


def main_with(test, needs_axe=False):
    """Runs `test(page, program, extras)` against a fresh server and browser."""
    program = sys.argv[1]
    browser = find_browser()
    if browser is None:
        print("SKIPPED: no Chromium installed (tools/install-deps installs chromium and chromium-driver)")
        return SKIPPED
    import selenium  # noqa: F401  -- python3-selenium must be there when Chromium is
    axe = axe_source()
    if needs_axe and axe is None:
        sys.exit("axe-core is not installed (tools/install-deps installs it): " + ", ".join(p for p in AXE_PATHS if p))
    server, address = start_server(program)
    profile = tempfile.mkdtemp(prefix="varnoke-browser-")
    downloads = tempfile.mkdtemp(prefix="varnoke-downloads-")
    driver = None
    try:
        driver = start_browser(browser, profile, downloads=downloads)
        page = Page(driver, address)
        test(page, program, {"browser": browser, "axe": axe, "downloads": downloads, "address": address,
                             "arguments": sys.argv[2:]})
        errors = console_errors(driver)
        assert not errors, "the page's console shows errors: %s" % errors
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
        server.send_signal(signal.SIGTERM)
        status = server.wait(timeout=20)
    if status != 0:
        sys.exit("serve exited with status %d after SIGTERM" % status)
    return 0
