#!/usr/bin/python3
"""The web page's first-visit cost, in headless Chromium on 127.0.0.1: the
bytes the server sends, gzip-compressed as any web server would send them,
until the page and its offline cache are loaded; and the time from
navigation to the first paint of the window, on a first visit (a new
profile, everything from the server) and on a later one (from the cache).

    web.py SITE-DIR [RUNS]
"""
import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from chromium import browser  # noqa: E402

SITE = sys.argv[1]
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 11
sent = []


class Handler(http.server.SimpleHTTPRequestHandler):
    """Static files, gzip-compressed where the browser accepts it; counts
    the bytes of every response it sends."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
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


def painted(driver):
    for _ in range(200):
        entries = driver.execute_script(
            "return performance.getEntriesByName('kelvane-window-painted').map(e => e.startTime)")
        if entries:
            return entries[0]
        time.sleep(0.02)
    raise RuntimeError("the window never painted")


def cached(driver):
    """Whether the offline cache is complete: a worker becomes active only
    once it has filled it."""
    return driver.execute_script("return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_port}/"
    first, later, transferred = [], [], []
    for _ in range(RUNS):
        with tempfile.TemporaryDirectory() as profile:
            driver = browser(profile, "412,860")
            try:
                sent.clear()
                driver.get(url)
                first.append(painted(driver))
                while not cached(driver):
                    time.sleep(0.05)
                transferred.append(sum(size for _, size in sent))
                driver.get("about:blank")
                driver.get(url)
                later.append(painted(driver))
            finally:
                driver.quit()
    print(f"First visit, {RUNS} runs in headless Chromium on 127.0.0.1:")
    print(f"  bytes sent (gzip), page and offline cache: {statistics.median(transferred):,.0f}")
    for path, size in sorted(set(sent)):
        print(f"    {path:24} {size:7,d}")
    print(f"  navigation to first paint of the window, median: {statistics.median(first):.1f} ms")
    print(f"Later visit, from the offline cache, median: {statistics.median(later):.1f} ms")
    server.shutdown()


main()
