#!/usr/bin/python3
"""The web page's first-visit cost, in headless Chromium on 127.0.0.1: the
bytes the server sends, gzip-compressed as any web server would send them,
until the page and its offline cache are loaded; the time from navigation
to the first paint (the browser's first-contentful-paint) on a first visit
(a new profile, everything from the server), against a blank page's (one
line of text) from the same server, the two alternating, each on a new
profile; the time until the module has bound to the window; and the first
paint on a later visit (from the offline cache). The first paints are
measured twice: in a desktop browser's window, and on a phone's screen
(the touch layout), each against the blank page on the same screen. Given
another build of the site (OTHER-SITE-DIR, say the last release's), its
first visits alternate with this one's too, from a server of their own.

    web.py SITE-DIR [RUNS [OTHER-SITE-DIR]]
"""
import functools
import gzip
import http.server
import os
import re
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from chromium import browser  # noqa: E402
from webpage import emulate_phone  # noqa: E402

SITE = sys.argv[1]
PHONE = (412, 915)
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 11
OTHER = sys.argv[3] if len(sys.argv) > 3 else None
sent = []
BLANK = "<!doctype html><html lang=zh-CN><meta charset=utf-8><title>blank</title><p>空白页</p>".encode()
with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as f:
    CACHED_FILES = len(re.search(r"const FILES = \[(.*?)\];", f.read()).group(1).split(","))


class Handler(http.server.SimpleHTTPRequestHandler):
    """Static files, gzip-compressed where the browser accepts it; counts
    the bytes of every response it sends."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if self.path == "/blank.html":
            body = BLANK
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


def entry(driver, script, what):
    for _ in range(500):
        entries = driver.execute_script(script)
        if entries:
            return entries[0]
        time.sleep(0.02)
    raise RuntimeError(f"no {what}")


def painted(driver):
    return entry(driver, "return performance.getEntriesByName('first-contentful-paint').map(e => e.startTime)",
                 "first paint")


def painted_on_touch(driver):
    if not driver.execute_script("return matchMedia('(pointer: coarse)').matches"):
        raise RuntimeError("the phone's screen has no touch layout")
    return painted(driver)


def bound(driver):
    return entry(driver, "return performance.getEntriesByName('kelvane-window-built').map(e => e.startTime)",
                 "window bound to the module")


def cached(driver):
    """Whether the offline cache is complete: a worker becomes active only
    once it has filled it."""
    return driver.execute_script("return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))")


def visit(url, measure, phone=False):
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile, "412,860")
        try:
            if phone:
                emulate_phone(driver, *PHONE)
            sent.clear()
            driver.get(url)
            return measure(driver)
        finally:
            driver.quit()


def paints(page, blank, reference="a blank page's"):
    fcp, base = statistics.median(page), statistics.median(blank)
    print(f"  first paint: {fcp:.1f} ms; {reference}: {base:.1f} ms; ratio {fcp / base:.2f}")
    # The browser gives the first paint in steps of a few milliseconds, so
    # a median moves by whole steps; the means show what lies between.
    mean, mean_base = statistics.mean(page), statistics.mean(blank)
    print(f"  means: {mean:.1f} ms and {mean_base:.1f} ms; ratio {mean / mean_base:.2f}")


def serve(directory):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_port}/"


def main():
    server, url = serve(SITE)
    first, blank, ready, later, transferred = [], [], [], [], []
    files = {}

    def kelvane(driver):
        first.append(painted(driver))
        ready.append(bound(driver))
        while not cached(driver):
            time.sleep(0.05)
        transferred.append(sum(size for _, size in sent))
        files.update(sent)
        driver.get("about:blank")
        driver.get(url)
        later.append(painted(driver))

    phone, phone_blank = [], []
    visits = [lambda: visit(url, kelvane), lambda: blank.append(visit(url + "blank.html", painted)),
              lambda: phone.append(visit(url, painted_on_touch, phone=True)),
              lambda: phone_blank.append(visit(url + "blank.html", painted_on_touch, phone=True))]
    other, other_phone = [], []
    if OTHER:
        _, other_url = serve(OTHER)
        visits += [lambda: other.append(visit(other_url, painted)),
                   lambda: other_phone.append(visit(other_url, painted_on_touch, phone=True))]
    for run in range(RUNS):
        # Alternating, so that none always comes first on a warm machine.
        for page in visits if run % 2 == 0 else visits[::-1]:
            page()
    print(f"First visit, {RUNS} runs in headless Chromium on 127.0.0.1, medians:")
    print(f"  bytes sent (gzip), page and offline cache: {statistics.median(transferred):,.0f}")
    for path, size in sorted(files.items()):
        print(f"    {path:24} {size:7,d}")
    paints(first, blank)
    print(f"  the module bound to the window: {statistics.median(ready):.1f} ms")
    print(f"  on a phone's screen, {PHONE[0]}x{PHONE[1]} CSS px with touch (the touch layout):")
    paints(phone, phone_blank)
    if OTHER:
        print(f"  {OTHER}, in the window:")
        paints(other, blank)
        print("  this page against it, in the window:")
        paints(first, other, "the other's")
        print(f"  {OTHER}, on the phone's screen:")
        paints(other_phone, phone_blank)
        print("  this page against it, on the phone's screen:")
        paints(phone, other_phone, "the other's")
    print(f"Later visit, from the offline cache, first paint: {statistics.median(later):.1f} ms")
    server.shutdown()


main()
