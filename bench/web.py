#!/usr/bin/python3
"""The web page's first visit, in headless Chromium on 127.0.0.1, each
visit on a new profile, from a server that gzip-compresses as any web
server would.

How soon it answers: a user who taps 求电压 (the command v) as soon as the
page has painted, then taps the first field and types 100, the second and
types 8, and taps 计算, sees 28.3V; the time from navigation to the frame
that shows it, against the first paint (the browser's
first-contentful-paint) of a static copy of the page's own start (the
built index.html with its scripts and their preloads taken out, so the
same HTML, styles and faces). The page's own first paint against the
static copy's, and a blank page's (one line of text) as a further
reference. Each on a phone's screen (360x740 CSS px, mobile, touch: the
touch layout) and in a desktop window (the command is then clicked in
its menu, opened first), at a full CPU and at CPU x4 (CDP's CPU
throttling); the pages alternate, and each run goes the other way round
from the last. It prints medians, and the median of the per-run ratios
(the page's against the static copy's in the same run) with their
interquartile range.

Then, from one unthrottled visit a run in the window: the bytes sent
until the page and its offline cache are loaded, when the module has
bound to the window, and the first paint on a later visit (from the
offline cache). Given another build of the site (OTHER-SITE-DIR, say one
from before a change), its visits alternate with this one's too, from a
server of its own.

    web.py SITE-DIR [RUNS [OTHER-SITE-DIR]]
"""
import functools
import gzip
import http.server
import json
import os
import re
import statistics
import sys
import tempfile
import threading
import time
import urllib.request

import trio
import trio_websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from chromium import browser  # noqa: E402

SITE = sys.argv[1]
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 11
OTHER = sys.argv[3] if len(sys.argv) > 3 else None
PHONE = (360, 740)
WINDOW = (412, 860)
RATES = (1, 4)
COMMAND, TYPED, ANSWER = "v", ("100", "8"), "28.3V"
BLANK = "<!doctype html><html lang=zh-CN><meta charset=utf-8><title>blank</title><p>空白页</p>".encode()
sent = []

# Put in every page before its own scripts: when Return is pressed, and
# the time of the first frame after one that shows the answer in an
# output, as the page's clock gives them.
WATCH = """
let answered;
window.benchAnswered = new Promise((resolve) => { answered = resolve; });
addEventListener('keydown', (event) => {
  if (event.key === 'Enter') window.benchPressed = performance.now();
}, true);
new MutationObserver((changes, observer) => {
  if (![...document.querySelectorAll('output')].some((o) => o.textContent === %r)) return;
  observer.disconnect();
  requestAnimationFrame(() => setTimeout(() => answered(performance.now())));
}).observe(document, {subtree: true, childList: true, characterData: true});
""" % ANSWER


def static_copy(page):
    """The page's own start without a script: its scripts and what is
    preloaded for them taken out."""
    page = re.sub(rb"<script\b.*?</script>", b"", page, flags=re.S)
    return re.sub(rb"<link rel=\"(?:module)?preload\"[^>]*>", b"", page)


def site_files(site):
    with open(os.path.join(site, "index.html"), "rb") as f:
        page = f.read()
    copy = static_copy(page)
    if copy == page or b"<script" in copy:
        raise RuntimeError("the page has no scripts to take out")
    return {"/static.html": copy, "/blank.html": BLANK}


class Handler(http.server.SimpleHTTPRequestHandler):
    """The site's files and the references, gzip-compressed where the
    browser accepts it; counts the bytes of every response it sends."""

    def __init__(self, *args, made, **kwargs):
        self.made = made
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if self.path in self.made:
            body = self.made[self.path]
        elif not os.path.isfile(path):
            self.send_error(404)
            return
        else:
            with open(path, "rb") as f:
                body = f.read()
        compress = "gzip" in self.headers.get("Accept-Encoding", "")
        if compress:
            body = gzip.compress(body, 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if compress:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        sent.append((self.path, len(body)))


def serve(directory):
    handler = functools.partial(Handler, directory=directory, made=site_files(directory))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_port}/"


class DevTools:
    """The page's own DevTools connection, beside WebDriver's: commands go
    out at once, one after another, and the browser takes them in order,
    so a user's taps and typing follow each other as fast as the page
    takes them, not at WebDriver's pace."""

    def __init__(self, socket):
        self.socket, self.sent, self.answers = socket, 0, {}

    async def send(self, method, **params):
        self.sent += 1
        await self.socket.send_message(json.dumps({"id": self.sent, "method": method, "params": params}))
        return self.sent

    async def call(self, method, **params):
        asked = await self.send(method, **params)
        while asked not in self.answers:
            message = json.loads(await self.socket.get_message())
            if "error" in message:
                raise RuntimeError(f"command {message['id']}: {message['error']}")
            if "id" in message:
                self.answers[message["id"]] = message
        return self.answers.pop(asked)["result"]

    async def value(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def until(self, expression, what, seconds=20):
        """expression's first true value, asked again at once until it has one."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = await self.value(expression)
            if value:
                return value
        raise RuntimeError(f"no {what}")

    async def key(self, key):
        """A key's press and release; a digit's types it."""
        code = {"Tab": 9, "Enter": 13}.get(key) or ord(key)
        down = {"key": key, "code": key if code in (9, 13) else f"Digit{key}", "windowsVirtualKeyCode": code}
        if key != "Tab":
            down["text"] = "\r" if key == "Enter" else key
        await self.send("Input.dispatchKeyEvent", type="keyDown", **down)
        await self.send("Input.dispatchKeyEvent", type="keyUp", **{k: v for k, v in down.items() if k != "text"})

    async def type_in(self):
        for key in [*TYPED[0], "Tab", *TYPED[1], "Enter"]:
            await self.key(key)

    async def press(self, phone, at):
        """A finger's tap, or a click of the mouse's left button, at (x, y),
        sent without waiting for the page."""
        x, y = at
        if phone:
            for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
                await self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        else:
            for kind in ("mousePressed", "mouseReleased"):
                await self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


FIRST_PAINT = "performance.getEntriesByName('first-contentful-paint').map(e => e.startTime)[0]"
# The middle of an element, once it is shown.
MIDDLE = "(() => {{ const r = {}.getBoundingClientRect(); return r.width > 0 && r.height > 0 && [r.x + r.width / 2, r.y + r.height / 2]; }})()"
# Whether a command has shown its panel in place of the first, with the
# caret in its first field.
PANEL_SHOWN = """(() => {
  const shown = [...document.querySelectorAll('fieldset.panel')].filter((p) => !p.hidden);
  return shown.length === 1 && shown[0] !== document.querySelector('fieldset.panel')
    && document.activeElement === shown[0].querySelector('input');
})()"""
SHOWN_TEXTS = """[...document.querySelectorAll('fieldset.panel')].filter((p) => !p.hidden)
  .map((p) => [...p.querySelectorAll('input, output')].map((e) => e.value || e.textContent))[0]"""


async def answer(page, phone):
    """The steps of a user who asks for a voltage as soon as the page is
    painted: its first paint, and when the answer is shown. The user taps
    (or clicks) the command, and once its panel shows with the caret in its
    first field, types 100, Tab, 8 and Return, the keypad's "go", which
    presses 计算 (the keys sent one after another without waiting)."""
    command = f"document.getElementById({COMMAND!r})"
    if not phone:
        # The command's menu, opened from its heading in the menu bar.
        heading = MIDDLE.format(f"{command}.closest('.heading').firstElementChild")
        await page.press(phone, await page.until(f"{FIRST_PAINT} && {heading}", "the command's heading"))
    await page.press(phone, await page.until(f"{FIRST_PAINT} && {MIDDLE.format(command)}", "the command"))
    await page.until(PANEL_SHOWN, "the command's panel")
    await page.type_in()
    paint = await page.value(FIRST_PAINT)
    answered = await page.value("window.benchAnswered")
    pressed = await page.value("window.benchPressed")
    shown = await page.value(SHOWN_TEXTS)
    if shown[:len(TYPED)] != list(TYPED) or ANSWER not in shown:
        raise RuntimeError(f"the panel shows {shown}")
    return paint, answered, pressed


async def steps_only(page, phone):
    """The same steps on the static copy, which cannot answer: what they
    take of themselves. A tap on the command as soon as the page is
    painted (in the window a click on its heading, the menu staying shut);
    its panel does not come, so a tap on the first panel's first field
    and the keys typed there: its first paint, and when Return is taken."""
    command = f"document.getElementById({COMMAND!r})"
    target = command if phone else f"{command}.closest('.heading').firstElementChild"
    await page.press(phone, await page.until(f"{FIRST_PAINT} && {MIDDLE.format(target)}", "the command"))
    field = "document.querySelector('fieldset.panel input')"
    await page.press(phone, await page.until(MIDDLE.format(field), "the first field"))
    await page.until(f"document.activeElement === {field}", "the caret in the first field")
    await page.type_in()
    return await page.value(FIRST_PAINT), None, await page.until("window.benchPressed", "Return")


async def painted(page, phone):
    if phone and not await page.value("matchMedia('(pointer: coarse)').matches"):
        raise RuntimeError("the phone's screen has no touch layout")
    return await page.until(FIRST_PAINT, "first paint"), None, None


async def on_devtools(driver, steps):
    address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
    with urllib.request.urlopen(f"http://{address}/json/list") as listing:
        target = next(t for t in json.load(listing) if t["type"] == "page")
    async with trio_websocket.open_websocket_url(target["webSocketDebuggerUrl"], max_message_size=1 << 24) as socket:
        return await steps(DevTools(socket))


def visit(url, measure, phone, rate):
    async def steps(page):
        if phone:
            await page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
                            deviceScaleFactor=2, mobile=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        await page.call("Emulation.setCPUThrottlingRate", rate=rate)
        await page.call("Page.enable")
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        await page.call("Page.navigate", url=url)
        with trio.fail_after(60):
            return await measure(page, phone)

    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile, WINDOW)
        try:
            return trio.run(on_devtools, driver, steps)
        finally:
            driver.quit()


def until(driver, script, what):
    for _ in range(500):
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError(f"no {what}")


BOUND = "return performance.getEntriesByName('kelvane-window-built').map(e => e.startTime)[0]"


def cached(driver):
    """Whether the offline cache is complete: a worker becomes active only
    once it has filled it."""
    return driver.execute_script("return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))")


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q1, _, q3 = statistics.quantiles(values, n=4)
    return q1, q3


def ratio(values, references):
    per_run = [v / r for v, r in zip(values, references)]
    q1, q3 = quartiles(per_run)
    return f"{statistics.median(per_run):.2f} (IQR {q1:.2f}-{q3:.2f})"


def main():
    server, url = serve(SITE)
    pages = {"page": url, "static copy": url + "static.html", "blank page": url + "blank.html"}
    if OTHER:
        _, other_url = serve(OTHER)
        pages["other"] = other_url
    screens = {"phone's screen": True, "desktop window": False}
    results = {}  # (screen, rate, page): [(first paint, answer)]
    visits = []
    for screen, phone in screens.items():
        for rate in RATES:
            for name, address in pages.items():
                measure = {"page": answer, "other": answer, "static copy": steps_only}.get(name, painted)
                visits.append(((screen, rate, name), functools.partial(visit, address, measure, phone, rate)))
    transferred, ready, later, files = [], [], [], {}

    def first_and_later(driver):
        ready.append(until(driver, BOUND, "window bound to the module"))
        while not cached(driver):
            time.sleep(0.05)
        transferred.append(sum(size for _, size in sent))
        files.update(sent)
        driver.get("about:blank")
        driver.get(url)
        later.append(until(driver, "return " + FIRST_PAINT, "first paint"))

    def cache_visit():
        sent.clear()
        with tempfile.TemporaryDirectory() as profile:
            driver = browser(profile, WINDOW)
            try:
                driver.get(url)
                first_and_later(driver)
            finally:
                driver.quit()

    for run in range(RUNS):
        # Alternating, so that none always comes first on a warm machine.
        for key, page in visits if run % 2 == 0 else visits[::-1]:
            results.setdefault(key, []).append(page())
        cache_visit()
    load = os.getloadavg()
    print(f"First visit, {RUNS} runs in headless Chromium on 127.0.0.1 (load {load[0]:.1f} {load[1]:.1f}),"
          " medians, ratios per run with their interquartile range:")
    for screen in screens:
        for rate in RATES:
            where = (screen, rate)
            static = [paint for paint, _, _ in results[where + ("static copy",)]]
            blank = [paint for paint, _, _ in results[where + ("blank page",)]]
            print(f"  {screen}" + (f" ({PHONE[0]}x{PHONE[1]}, touch)" if screens[screen] else f" ({WINDOW[0]}x{WINDOW[1]})")
                  + f", CPU x{rate}:")
            steps = [pressed for _, _, pressed in results[where + ("static copy",)]]
            print(f"    static copy, first paint {statistics.median(static):6.1f} ms;"
                  f" blank page {statistics.median(blank):6.1f} ms")
            print(f"    the steps alone, on the static copy: Return taken at {statistics.median(steps):6.1f} ms,"
                  f" to its first paint {ratio(steps, static)}")
            for name in [n for n in pages if n in ("page", "other")]:
                paint = [p for p, _, _ in results[where + (name,)]]
                answered = [a for _, a, _ in results[where + (name,)]]
                pressed = [p for _, _, p in results[where + (name,)]]
                label = "this page" if name == "page" else OTHER
                print(f"    {label}: first paint {statistics.median(paint):6.1f} ms, to static {ratio(paint, static)},"
                      f" to blank {ratio(paint, blank)}")
                print(f"    {' ' * len(label)}  answer {statistics.median(answered):6.1f} ms,"
                      f" to static {ratio(answered, static)}; Return pressed at {statistics.median(pressed):6.1f} ms")
    print(f"  bytes sent (gzip), page and offline cache: {statistics.median(transferred):,.0f}")
    for path, size in sorted(files.items()):
        print(f"    {path:24} {size:7,d}")
    print(f"  the module bound to the window: {statistics.median(ready):.1f} ms")
    print(f"Later visit, from the offline cache, first paint: {statistics.median(later):.1f} ms")
    server.shutdown()


main()
