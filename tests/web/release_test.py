#!/usr/bin/python3
"""A release reaches a browser that has the page, from a real static host
(Debian's nginx), however it is uploaded. The next release is made from a
copy of this tree (tests/support/next_release.sh, which changes the
maximum-SPL panel's title) and built as a user builds it, in another time
zone. Its archive must date every file at its changelog entry, in UTC,
and so must the host once it is unpacked; packed again from files of
other modes and times, in a third zone, it must be the same bytes. Then,
each on a new host and a new browser profile, the old release is unpacked
and visited, and the new one unpacked over it:

- whole: all at once; the new title shows by the third visit;
- half: first only the new sw.js and index.html; for two visits the old
  release runs and the cache holds it, whole; then the rest, and the new
  title shows by the third visit;
- core.wasm missing: the same, with core.wasm gone from the host meanwhile.

Each visit calculates, shows one release's title and leaves one release
in the cache, file for file (not mixed); at the end the page opens and
calculates with the host stopped.

    release_test.py OLD-ARCHIVE SOURCE-DIR
"""
import email.utils
import hashlib
import os
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import browser  # noqa: E402
from nginx import Nginx  # noqa: E402
from webpage import open_page, wait, worked_example  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

OLD_ARCHIVE, SOURCE = sys.argv[1:3]
CMAKE = os.environ.get("CMAKE", "cmake")
OLD_TITLE = "最大声压级"
# Each upload's steps, in turn: what it unpacks from the new archive (None:
# all of it), and what it removes from the host.
UPLOADS = [
    ("whole", [(None, [])]),
    ("half", [(["sw.js", "index.html"], []), (None, [])]),
    ("core.wasm missing", [(["sw.js", "index.html"], ["core.wasm"]), (None, [])]),
]


class Release:
    def __init__(self, archive, epoch, title):
        self.archive, self.epoch, self.title = archive, epoch, title
        with zipfile.ZipFile(archive) as z:
            self.files = {name: z.read(name) for name in z.namelist()}
        worker = self.files["sw.js"].decode()
        self.cache = next(line.split("'")[1] for line in worker.splitlines() if line.startswith("const RELEASE = "))
        listed = next(line for line in worker.splitlines() if line.startswith("const FILES = "))
        # What its worker caches, as the cache holds it: the page as "/".
        self.cached = {
            self.cache + " /" + ("" if name == "./" else name): hashlib.sha256(
                self.files["index.html" if name == "./" else name]).hexdigest()
            for name in listed.split("[")[1].split("]")[0].replace("'", "").split(", ")}


def changelog_epoch(tree):
    return int(subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(tree, "debian", "changelog"),
                               "-S", "Timestamp"], check=True, capture_output=True, text=True).stdout)


def next_release(temp):
    """The next release built from a copy of SOURCE, as scripts/build-web builds it."""
    tree = os.path.join(temp, "next")
    script = os.path.join(SOURCE, "tests", "support", "next_release.sh")
    version, title = subprocess.run([script, SOURCE, tree], check=True, capture_output=True,
                                    text=True).stdout.split("\n")[:2]
    env = dict(os.environ, TZ="Asia/Shanghai")
    env.pop("SOURCE_DATE_EPOCH", None)
    build = subprocess.run([os.path.join(tree, "scripts", "build-web")], env=env, capture_output=True, text=True)
    if build.returncode:
        print(build.stdout, build.stderr)
        raise RuntimeError("the next release did not build")
    archive = os.path.join(tree, "build-web", f"kelvane-{version}-web.zip")
    with open(archive, "rb") as f:
        first = f.read()
    # Packed again from files with other modes and times, in another zone.
    for folder, _, names in os.walk(os.path.join(tree, "build-web", "site")):
        for name in names:
            os.chmod(os.path.join(folder, name), 0o755)
            os.utime(os.path.join(folder, name))
    os.remove(archive)
    subprocess.run([CMAKE, "--build", os.path.join(tree, "build-web")], check=True, capture_output=True,
                   env=dict(env, TZ="America/Los_Angeles", NODE_PATH="/usr/share/nodejs"))
    with open(archive, "rb") as f:
        check("the new release's archive, packed again", f.read() == first, True)
    return Release(archive, changelog_epoch(tree), title)


def check_dates(release, what):
    """Every file in the archive has the release's date, in UTC, to the
    two seconds a zip's DOS time holds."""
    expected = time.gmtime(release.epoch)[:6]
    expected = expected[:5] + (expected[5] - expected[5] % 2,)
    with zipfile.ZipFile(release.archive) as z:
        dates = {info.filename: info.date_time for info in z.infolist()}
    check(f"{what}: the archive's dates", dates, {name: expected for name in dates})


def unpack(release, root, names=None):
    """Unpacks the archive (or only names from it) over root, as unzip does on a host, dates and all."""
    subprocess.run(["unzip", "-o", "-q", release.archive, *(names or []), "-d", root], check=True)


def check_served(host, release, what):
    """The host gives the release's date for each of its files."""
    for name in ("sw.js", "index.html", "core.wasm"):
        with urllib.request.urlopen(urllib.request.Request(host.url + name, method="HEAD")) as response:
            check(f"{what}: {name}'s Last-Modified", response.headers["Last-Modified"],
                  email.utils.formatdate(release.epoch, usegmt=True))


def caches(driver):
    """Every cached file as "RELEASE PATH": the SHA-256 of its body. A
    cache is named after its release and the site's folder."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "(async () => {"
        "  const found = {}, folder = ' ' + new URL('./', location.href).href;"
        "  for (const name of await caches.keys()) {"
        "    const cache = await caches.open(name);"
        "    const release = name.endsWith(folder) ? name.slice(0, -folder.length) : `${name} (not named after${folder})`;"
        "    for (const request of await cache.keys()) {"
        "      const body = await (await cache.match(request)).arrayBuffer();"
        "      found[release + ' ' + new URL(request.url).pathname] = [...new Uint8Array("
        "        await crypto.subtle.digest('SHA-256', body))].map(b => b.toString(16).padStart(2, '0')).join('');"
        "    }"
        "  }"
        "  return found;"
        "})().then(done, (e) => done({failed: String(e)}));")


def quiet(driver):
    """The page is controlled and its worker neither installing nor waiting."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.getRegistration().then((r) => done(!!r && !!r.active && !r.installing"
        "  && !r.waiting && r.active.state === 'activated' && !!navigator.serviceWorker.controller), () => done(false));")


def visit(driver, url, host=None):
    """Opens the page, and waits for the browser's check of sw.js on host
    and for whatever worker that brings to install or fail. Gives sw.js's
    status."""
    asked = len([r for r in host.requests() if r[1] == "/sw.js"]) if host else 0
    open_page(driver, url)
    status = None
    if host:
        checks = wait(lambda: [r for r in host.requests() if r[1] == "/sw.js"][asked:], "the check of sw.js")
        status = checks[0][2]
        # A new worker that check brings may not be installing yet: an
        # update asked for now is done after the browser's own, by when
        # any new worker is installing.
        driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.getRegistration().then((r) => r && r.update()).then(() => done(true), () => done(false));")
    wait(lambda: quiet(driver), "the worker to settle", 30)
    return status


def title(driver):
    return driver.find_element(By.CSS_SELECTOR, "#Frame1 > legend").get_attribute("textContent")


def calculates(driver, what):
    check(f"{what}: calculates", worked_example(driver), "107dB")


def running(driver, releases, what):
    """Which release's title the page shows, and which release its cache
    holds, whole: the page itself may be from the cache a new worker has
    just replaced. Checks that it calculates."""
    calculates(driver, what)
    shown, cached = title(driver), caches(driver)
    shows = next((name for name, release in releases.items() if shown == release.title), None)
    holds = next((name for name, release in releases.items() if cached == release.cached), None)
    if shows is None:
        check(f"{what}: the title shown", shown, "a release's")
    if holds is None:
        check(f"{what}: the cache", sorted(cached), "a release's")
    return shows, holds


def upgrade(temp, how, uploads, releases):
    folder = os.path.join(temp, how.replace(" ", "-"))
    root = os.path.join(folder, "www")
    os.makedirs(root)
    unpack(releases["old"], root)
    host = Nginx(root, os.path.join(folder, "nginx"))
    try:
        driver = browser(os.path.join(folder, "profile"))
        try:
            driver.set_script_timeout(20)
            visit(driver, host.url, host)
            check_served(host, releases["old"], f"{how}: the old release on the host")
            check(f"{how}: first visit", running(driver, releases, f"{how}: first visit"), ("old", "old"))
            for step, (names, removed) in enumerate(uploads, 1):
                unpack(releases["new"], root, names)
                for name in removed:
                    os.remove(os.path.join(root, name))
                done = names is None
                for n in range(1, 4 if done else 3):
                    what = f"{how}: upload {step}{'' if done else ' (part)'}, visit {n}"
                    status = visit(driver, host.url, host)
                    now = running(driver, releases, what)
                    print(f"{what}: sw.js {status}; shows, caches: {now}")
                    if not done or n == 3:
                        check(f"{what}: the release shown and cached", now, ("new", "new") if done else ("old", "old"))
            check_served(host, releases["new"], f"{how}: the new release on the host")
            host.stop()
            visit(driver, host.url)
            check(f"{how}: offline", running(driver, releases, f"{how}: offline"), ("new", "new"))
        finally:
            driver.quit()
    finally:
        host.stop()


def main():
    with tempfile.TemporaryDirectory() as temp:
        old_epoch = int(os.environ["SOURCE_DATE_EPOCH"]) if "SOURCE_DATE_EPOCH" in os.environ \
            else changelog_epoch(SOURCE)
        releases = {"old": Release(OLD_ARCHIVE, old_epoch, OLD_TITLE), "new": next_release(temp)}
        for name, release in releases.items():
            check_dates(release, f"the {name} release")
        for how, uploads in UPLOADS:
            upgrade(temp, how, uploads, releases)
    print(f"release: {len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
