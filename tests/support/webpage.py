"""What the web page's newer tests share: a static server on 127.0.0.1
that can be told to refuse a file, to be stopped, to let browsers keep
its files for a day (as a host's CDN would), or to serve the page with a
script of the test's first in its head; and waiting for the page."""
import functools
import http.server
import io
import os
import threading
import time

from engines import can, set_viewport
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys


class Server:
    def __init__(self, directory, max_age=None, first_script=None):
        self.refused = set()
        self.held = {}  # a file's path: the event that lets it go
        # The connections being answered and the last requests answered:
        # what a page that does not load was waiting for.
        self.answering = {}
        self.answered = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def handle(self):
                started = time.monotonic()
                server.answering[self] = (started, "(connected, no request yet)")
                try:
                    super().handle()
                finally:
                    del server.answering[self]
                    server.answered = server.answered[-29:] + [
                        f"{getattr(self, 'requestline', '(no request)')} -> {getattr(self, 'status', '?')}"
                        f" after {time.monotonic() - started:.2f} s"]

            def parse_request(self):
                parsed = super().parse_request()
                server.answering[self] = (server.answering[self][0], self.requestline)
                return parsed

            def send_response(self, code, message=None):
                self.status = code
                super().send_response(code, message)

            def send_head(self):
                file = self.path.split("?")[0].lstrip("/")
                if file in server.held:
                    server.held[file].wait()
                if file in server.refused:
                    self.send_error(404)
                    return None
                if first_script is not None and file in ("", "index.html"):
                    with open(os.path.join(directory, "index.html"), "rb") as f:
                        script = b"<head>\n<script>" + first_script.encode() + b"</script>"
                        page = f.read().replace(b"<head>", script, 1)
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(page)))
                    self.end_headers()
                    return io.BytesIO(page)
                return super().send_head()

            def end_headers(self):
                if max_age is not None:
                    self.send_header("Cache-Control", f"max-age={max_age}")
                super().end_headers()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def hold(self, file):
        """Keeps file from the browser until let_go(file)."""
        self.held[file] = threading.Event()

    def let_go(self, file):
        self.held.pop(file).set()

    def requests(self):
        """What it is answering now, and the last it answered."""
        now = time.monotonic()
        return ([f"{line} for {now - started:.2f} s" for started, line in list(self.answering.values())],
                list(self.answered))

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def wait(probe, what, seconds=60):
    """probe's first true value, asked every 50 ms until the time is up: a
    limit for a machine that is slow today, not a pause."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except WebDriverException:
            pass
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


# What the page is doing: how far it is parsed, whether its scripts ran,
# what it says went wrong, its service worker, and the files it asked for
# that have not come.
PAGE_STATE = """
const done = arguments[arguments.length - 1];
const state = {url: location.href, readyState: document.readyState, early: !!window.kelvaneEarly,
               kelvane: !!window.kelvane, failure: document.getElementById('failure')?.textContent ?? null};
state.resources = performance.getEntriesByType('resource').map(
  (e) => `${e.name} ${e.initiatorType} ${e.responseEnd > 0 ? Math.round(e.duration) + ' ms' : 'not ended'}`);
state.navigation = performance.getEntriesByType('navigation').map(
  (e) => `${e.type} response ${Math.round(e.responseEnd)} ms, loaded ${Math.round(e.loadEventEnd)} ms`);
const worker = (w) => w && `${w.scriptURL} ${w.state}`;
(async () => {
  if ('serviceWorker' in navigator) {
    state.controller = worker(navigator.serviceWorker.controller);
    const r = await navigator.serviceWorker.getRegistration();
    state.registration = r && {installing: worker(r.installing), waiting: worker(r.waiting), active: worker(r.active)};
  }
  state.caches = await caches.keys();
})().catch((e) => { state.error = String(e); }).finally(() => done(state));
"""


def page_state(driver, server=None):
    """What the page and the server are doing, as lines to print."""
    lines = []
    try:
        driver.set_script_timeout(10)
        for key, value in driver.execute_async_script(PAGE_STATE).items():
            if isinstance(value, list):
                lines.append(f"  {key}:")
                lines.extend(f"    {item}" for item in value)
            else:
                lines.append(f"  {key}: {value}")
    except WebDriverException as e:
        lines.append(f"  the page does not answer: {e.msg}")
    if hasattr(driver, "log_tail"):
        lines.append("  the driver's log ends:")
        lines.extend(f"    {line}" for line in driver.log_tail())
    if server is not None:
        answering, answered = server.requests()
        lines.append("  the server is answering:")
        lines.extend(f"    {line}" for line in answering)
        lines.append("  it last answered:")
        lines.extend(f"    {line}" for line in answered)
    return lines


def crashed(driver):
    """Whether the browser has lost the page's web process (WebKit's
    driver says so; the others' never do)."""
    return getattr(driver, "page_crashed", lambda: False)()


def open_page(driver, url, server=None):
    """driver at url once the page has built its window; if it does not,
    what the page and server were doing printed."""
    def built():
        # A page whose web process has gone never builds its window.
        if crashed(driver):
            raise AssertionError("the browser's web process crashed")
        return driver.execute_script("return !!window.kelvane")

    driver.get(url)
    try:
        wait(built, "the page to build its window")
    except AssertionError:
        print("the page did not build its window:\n" + "\n".join(page_state(driver, server)), flush=True)
        raise


def worked_example(driver):
    """The maximum SPL of a loudspeaker of 87 dB at 100 W, typed and sent
    with Return: what the page then shows (107dB when it calculates)."""
    for field, text in (("Text1(0)", "87"), ("Text2", "100" + Keys.ENTER)):
        element = driver.find_element(By.ID, field)
        element.clear()
        element.send_keys(text)
    return driver.find_element(By.ID, "Label4").get_attribute("textContent")


def emulate_phone(driver, width, height, touch=True):
    """A phone's screen of width x height CSS px (its page laid out as a
    phone's browser lays it out), with a touch screen when `touch`. In
    Firefox the viewport only: whether its pointer is a finger is set as
    it starts (engines.browser)."""
    if not can("cdp"):
        set_viewport(driver, width, height)
        return
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})


def tap(driver, element):
    """A finger's tap in the middle of element, as the touch screen reports it."""
    driver.execute_script("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})", element)
    if not can("cdp"):
        driver.pointer(element, "touch")
        return
    x, y = driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]", element)
    for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def axe_violations(driver, axe_source):
    """What axe-core finds wrong in the page as it is now, as rule ids with the elements."""
    if not driver.execute_script("return !!window.axe"):
        driver.execute_script(axe_source)
    found = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then(r => done(r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(' '))])),"
        " e => done([['axe failed', [String(e)]]]));")
    return sorted((rule, nodes) for rule, nodes in found)
