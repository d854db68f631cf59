"""What the web page's newer tests share: a static server on 127.0.0.1
that can be told to refuse a file, to be stopped, or to let browsers keep
its files for a day (as a host's CDN would); and waiting for the page."""
import functools
import http.server
import threading
import time

from selenium.common.exceptions import WebDriverException


class Server:
    def __init__(self, directory, max_age=None):
        self.refused = set()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def send_head(self):
                if self.path.split("?")[0].lstrip("/") in server.refused:
                    self.send_error(404)
                    return None
                return super().send_head()

            def end_headers(self):
                if max_age is not None:
                    self.send_header("Cache-Control", f"max-age={max_age}")
                super().end_headers()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def wait(probe, what, seconds=10):
    """probe's first true value, asked every 50 ms until the time is up."""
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


def open_page(driver, url):
    driver.get(url)
    wait(lambda: driver.execute_script("return !!window.kelvane"), "the page to build its window")
