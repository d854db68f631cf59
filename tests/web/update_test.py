#!/usr/bin/python3
"""A new release reaches a browser that has the page: a visit, then the
site rebuilt with one file changed and its worker restamped as the build
does it, then two more visits: the changed file runs, the old cache is
gone, a page left open meanwhile still calculates, and with the server
stopped the page still opens and calculates. The server lets the browser
keep every file for a day, so a release taken from the HTTP cache would
show here.

    update_test.py SITE-DIR STAMP-SCRIPT
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import browser  # noqa: E402
from webpage import Server, open_page, wait, worked_example  # noqa: E402
from selenium.webdriver.common.by import By

SITE, STAMP = sys.argv[1:3]
CMAKE = os.environ.get("CMAKE", "cmake")


def cache_name(site, url):
    """The cache of the site's release served from url: named after both."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        return next(line.split("'")[1] for line in f if line.startswith("const RELEASE = ")) + " " + url


def settled(driver, name):
    """The worker of the cache `name` is the one in charge, its cache the only one, and complete."""
    return driver.execute_async_script(
        "const name = arguments[0], done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.getRegistration().then(async (r) => {"
        "  const keys = await caches.keys();"
        "  const files = keys.length === 1 ? (await (await caches.open(keys[0])).keys()).length : 0;"
        "  done(!!r && !!r.active && !r.installing && !r.waiting && !!navigator.serviceWorker.controller"
        "       && keys.length === 1 && keys[0] === name && files >= 7);"
        "}, () => done(false));", name)


def calculates(driver, what):
    check(f"{what}: calculates", worked_example(driver), "107dB")


def release(driver):
    return driver.execute_script("return window.kelvaneRelease ?? null")


def main():
    with tempfile.TemporaryDirectory() as temp:
        site = os.path.join(temp, "site")
        shutil.copytree(SITE, site)
        server = Server(site, max_age=86400)
        old = cache_name(site, server.url)
        driver = browser(os.path.join(temp, "profile"))
        try:
            driver.set_script_timeout(10)
            open_page(driver, server.url)
            wait(lambda: settled(driver, old), "the first release's worker and cache")
            check("first release", release(driver), None)
            # A page left open across the update.
            driver.switch_to.new_window("tab")
            open_page(driver, server.url)
            kept_open = driver.current_window_handle

            with open(os.path.join(site, "kelvane.js"), "a", encoding="utf-8") as f:
                f.write("window.kelvaneRelease = 2;\n")
            subprocess.run([CMAKE, f"-DSITE={site}", "-P", STAMP], check=True)
            new = cache_name(site, server.url)
            check("a new cache name", new != old and new.startswith("kelvane-"), True)

            driver.switch_to.new_window("tab")
            open_page(driver, server.url)
            wait(lambda: settled(driver, new), "the new release's worker and cache")
            open_page(driver, server.url)
            check("third visit: the changed file runs", release(driver), 2)
            calculates(driver, "third visit")

            driver.switch_to.window(kept_open)
            calculates(driver, "the page open during the update")

            server.stop()
            open_page(driver, server.url)
            check("offline: the changed file runs", release(driver), 2)
            calculates(driver, "offline")
        finally:
            driver.quit()
    print(f"update: {len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
