#!/usr/bin/python3
"""The page on a shared host (Debian's nginx), in one browser engine
(tests/support/engines.py): another site with its own worker at /, the
page at /tools/kelvane/ and another release of it at /tools/kelvane-copy/,
one origin and so one cache storage for the three. After a visit to each,
all three open with the host stopped: no worker deleted another's cache.
Then, in a browser that has only visited the page, the page's cache is
deleted, as a browser short of room may do: after two visits it holds
the page's files again, and the page opens with the host stopped.

    host_test.py SITE-DIR STAMP-SCRIPT
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import ENGINE, browser  # noqa: E402
from nginx import Nginx  # noqa: E402
from webpage import wait, worked_example  # noqa: E402

SITE, STAMP = sys.argv[1:3]
CMAKE = os.environ.get("CMAKE", "cmake")
KELVANE, COPY = "tools/kelvane/", "tools/kelvane-copy/"

# A site of the host's own, as small as a site with an offline worker is:
# its page cached at install, served from its cache.
OTHER_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Another site</title></head>
<body><p>Another site.</p>
<script>navigator.serviceWorker.register('sw.js');</script></body></html>
"""
OTHER_WORKER = """\
const CACHE = 'another-site-1';
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./'])).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then((cached) => cached || fetch(event.request)));
});
"""



def settled(driver):
    """The page is controlled by its own folder's worker, active and neither installing nor waiting."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.getRegistration().then((r) => done(!!r && !!r.active && !r.installing"
        "  && !r.waiting && r.active.state === 'activated'"
        "  && navigator.serviceWorker.controller?.scriptURL === r.active.scriptURL), () => done(false));")


def visit(driver, url, what):
    driver.get(url)
    wait(lambda: settled(driver), f"{what}: its worker in charge", 30)


def opens(driver, url, sign, seconds=15):
    """Whether the page at url shows `sign` (a script's true value) in time."""
    try:
        driver.get(url)
    except Exception as e:  # noqa: BLE001 - an engine may say the host is gone
        print(f"{url}: {e}")
    try:
        wait(lambda: driver.execute_script(sign), url, seconds)
        return True
    except AssertionError:
        return False


def offline(driver, host, what, folders=(KELVANE, COPY)):
    """Each site opened with the host stopped: the other site, unless
    only Kelvane's folders are asked for."""
    if len(folders) > 1:
        other = opens(driver, host.url, "return document.title === 'Another site'")
        check(f"{what}: the other site opens", other, True)
    signs = {KELVANE: "return !!window.kelvane && !window.kelvaneCopy",
             COPY: "return !!window.kelvane && window.kelvaneCopy === true"}
    for folder, sign in ((folder, signs[folder]) for folder in folders):
        shown = opens(driver, host.url + folder, sign)
        check(f"{what}: /{folder} opens", shown, True)
        if shown:
            check(f"{what}: /{folder} calculates", worked_example(driver), "107dB")


def cached_files(driver):
    """Every file of this page's folder that a cache holds, by its address."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1], folder = new URL('./', location.href).href;"
        "(async () => {"
        "  const found = new Set();"
        "  for (const name of await caches.keys()) {"
        "    for (const r of await (await caches.open(name)).keys()) if (r.url.startsWith(folder)) found.add(r.url);"
        "  }"
        "  return [...found].sort();"
        "})().then(done, (e) => done(String(e)));")


def put_cache(driver, name, path):
    """A cache `name` holding one response for path, as a worker of another release might leave it."""
    driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "caches.open(arguments[0]).then((c) => c.put(arguments[1], new Response('kept')))"
        ".then(() => done(true), (e) => done(String(e)));", name, path)


def cache_names(driver):
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1]; caches.keys().then((k) => done(k.sort()));")


def delete_kelvanes_cache(driver):
    """Deletes every cache holding a file of /tools/kelvane/; gives their number."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1], folder = new URL('./', location.href).href;"
        "(async () => {"
        "  let deleted = 0;"
        "  for (const name of await caches.keys()) {"
        "    const files = await (await caches.open(name)).keys();"
        "    if (files.some((r) => r.url.startsWith(folder))) deleted += await caches.delete(name);"
        "  }"
        "  return deleted;"
        "})().then(done, (e) => done(String(e)));")


def main():
    print(f"in {ENGINE}")
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(temp, "www")
        os.makedirs(root)
        with open(os.path.join(root, "index.html"), "w", encoding="utf-8") as f:
            f.write(OTHER_PAGE)
        with open(os.path.join(root, "sw.js"), "w", encoding="utf-8") as f:
            f.write(OTHER_WORKER)
        shutil.copytree(SITE, os.path.join(root, KELVANE))
        # The copy is another release: another cache of the same name's form.
        copy = os.path.join(root, COPY)
        shutil.copytree(SITE, copy)
        with open(os.path.join(copy, "kelvane.js"), "a", encoding="utf-8") as f:
            f.write("window.kelvaneCopy = true;\n")
        subprocess.run([CMAKE, f"-DSITE={copy}", "-P", STAMP], check=True)

        folder = os.path.join(temp, "nginx")
        host = Nginx(root, folder)
        driver = browser(os.path.join(temp, "profile"))
        try:
            driver.set_script_timeout(30)
            visit(driver, host.url, "the other site")
            visit(driver, host.url + KELVANE, "Kelvane")
            check("Kelvane calculates", worked_example(driver), "107dB")
            visit(driver, host.url + COPY, "the copy")
            check("the copy calculates", worked_example(driver), "107dB")
            host.stop()
            offline(driver, host, "after a visit to each")
        finally:
            driver.quit()
            host.stop()

        # A browser that has only ever visited Kelvane, and another site
        # on the host, which left caches named as an earlier release of
        # Kelvane named its cache, one of Kelvane's folder, one of its own:
        # Kelvane's worker deletes only the first.
        host = Nginx(root, folder, host.port)
        driver = browser(os.path.join(temp, "another profile"))
        try:
            driver.set_script_timeout(30)
            driver.get(host.url + "none.html")
            put_cache(driver, "kelvane-1.0-0000000000000000", "/" + KELVANE + "kelvane.js")
            put_cache(driver, "kelvane-of-another-site", "/index.html")
            visit(driver, host.url + KELVANE, "Kelvane")
            check("caches of another release's names", [n for n in cache_names(driver) if " " not in n],
                  ["kelvane-of-another-site"])
            files = cached_files(driver)
            check("Kelvane's cache deleted", [len(files) >= 7, delete_kelvanes_cache(driver), cached_files(driver)],
                  [True, 1, []])
            for n in (1, 2):
                visit(driver, host.url + KELVANE, f"Kelvane, visit {n} after its cache was deleted")
                check(f"visit {n} after the cache was deleted: calculates", worked_example(driver), "107dB")
            # What the visits put back is put back as they end, or soon after.
            try:
                wait(lambda: cached_files(driver) == files, "Kelvane's files cached again", 20)
            except AssertionError:
                pass
            check("Kelvane's files cached again", cached_files(driver), files)
            host.stop()
            offline(driver, host, "after Kelvane's cache was deleted and two visits", (KELVANE,))
        finally:
            driver.quit()
            host.stop()
    print(f"host: {len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
