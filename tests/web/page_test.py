#!/usr/bin/python3
"""The web page as a phone and a screen reader meet it, in Debian's
Chromium, headless: the numeric keypad in every field, the page's head
(icons, theme colour, description), its landmark and heading, the focus
after the About box, the drawn title bar, the window within reach at every
width, one tap from an open menu to another, a message when the module
cannot run, axe-core's rules, the names a screen reader gives the results
and the echo, and role=application nowhere but in the menu bar.

    page_test.py SITE-DIR AXE-MIN-JS
"""
import contextlib
import os
import struct
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from chromium import browser  # noqa: E402
import window_cases  # noqa: E402
from window_cases import in_form  # noqa: E402
from webpage import Server, axe_violations, emulate_phone, open_page, tap, wait  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SITE, AXE = sys.argv[1:3]
# The window's title, from the build.
TITLE = "Kelvane V" + os.environ["KELVANE_VERSION"]
with open(AXE, encoding="utf-8") as f:
    AXE_SOURCE = f.read()
# Every field of every panel, as the tables give them.
FIELDS = [field for panel in window_cases.panels().values() for field in panel.fields]


def png_size(url):
    with urllib.request.urlopen(url) as response:
        head = response.read(24)
    return head[:8] == b"\x89PNG\r\n\x1a\n", struct.unpack(">II", head[16:24])


def keypad(d):
    check("every field's keypad", d.execute_script(
        "return [...document.querySelectorAll('input')].map(i => [i.id, i.inputMode, i.enterKeyHint, i.type])"),
        [[f, "decimal", "go", "text"] for f in FIELDS])


def head(d, url):
    meta = d.execute_script(
        "const m = n => document.querySelector(`meta[name=\"${n}\"]`)?.content ?? null;"
        "return [m('description')?.length > 10, m('theme-color'),"
        " document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href')]")
    check("description, theme colour, touch icon", meta, [True, "#0a246a", "icons/apple-touch-icon.png"])
    check("the touch icon", png_size(url + "icons/apple-touch-icon.png"), (True, (180, 180)))
    maskable = d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch('manifest.webmanifest').then(r => r.json())"
        ".then(m => done(m.icons.filter(i => i.purpose === 'maskable').map(i => [i.src, i.sizes])));")
    check("the maskable icon", maskable, [["icons/maskable-512.png", "512x512"]])
    check("the maskable icon's file", png_size(url + "icons/maskable-512.png"), (True, (512, 512)))
    check("main holds the window, h1 is its title", d.execute_script(
        "return [document.querySelectorAll('main').length, !!document.querySelector('main #Form1'),"
        " [...document.querySelectorAll('h1')].map(h => h.textContent)]"), [1, True, [TITLE]])
    # The title's text in the middle of its bar, to the pixel.
    bar = d.execute_script(
        "const h = document.querySelector('.titlebar'), range = document.createRange(); range.selectNodeContents(h);"
        "const b = h.getBoundingClientRect(), t = range.getBoundingClientRect(), s = b.height / h.offsetHeight;"
        "return Math.abs((t.top + t.bottom) / 2 - (b.top + b.bottom) / 2) / s")
    check("title bar text centred", bar <= 1, True)


def about_focus(d):
    for way in ("mouse", "keyboard"):
        d.find_element(By.ID, "Text2").click()
        if way == "mouse":
            d.find_element(By.ID, "sm").click()
            d.find_element(By.ID, "ver").click()
        else:
            # F10 reaches the first heading, left from it is the last, down opens its menu.
            for key in (Keys.F10, Keys.ARROW_LEFT, Keys.ARROW_DOWN):
                d.switch_to.active_element.send_keys(key)
            d.switch_to.active_element.send_keys(Keys.ENTER)
        check(f"About box open ({way})", d.execute_script("return document.getElementById('box').open"), True)
        d.find_element(By.ID, "box-ok").click()
        check(f"focus after the About box ({way})", d.execute_script("return document.activeElement.id"), "Text2")


def within_reach(d, width, height, what, touch):
    """The whole window on the page, in the page's coordinates: none of it
    left of or above the page, none of it past a right edge that would need
    scrolling sideways, and the page at its own scale."""
    emulate_phone(d, width, height, touch=touch)
    d.execute_script("dispatchEvent(new Event('resize'))")
    seen = d.execute_script(
        "const r = Form1.getBoundingClientRect(), e = document.scrollingElement;"
        "return [e.scrollWidth <= innerWidth, r.left + scrollX >= 0,"
        " r.right + scrollX <= document.documentElement.clientWidth + 0.5,"
        " r.top + scrollY >= 0, r.bottom + scrollY <= e.scrollHeight + 0.5, visualViewport.scale]")
    check(f"the window within reach at {what}", seen, [True, True, True, True, True, 1])
    check(f"the layout at {what}", d.execute_script("return matchMedia('(pointer: coarse)').matches"), touch)


def sizes(driver, url):
    for touch in (False, True):
        layout = "touch" if touch else "window"
        for width, height in ((240, 400), (320, 568), (360, 740), (740, 360), (412, 915), (915, 412), (1024, 768),
                              (2560, 1440), (1440, 2560)):
            # A first visit at this size, then the same screen turned round.
            emulate_phone(driver, width, height, touch=touch)
            open_page(driver, url)
            within_reach(driver, width, height, f"{width}x{height}, {layout}", touch)
            within_reach(driver, height, width, f"{width}x{height} turned, {layout}", touch)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def menus_by_touch(driver, url):
    # A touch screen on a computer whose pointer is a mouse: the window
    # with its menu bar, tapped.
    open_page(driver, url)
    check("not a coarse pointer", driver.execute_script("return matchMedia('(pointer: coarse)').matches"), False)
    tap(driver, driver.find_element(By.ID, "SPL"))
    tap(driver, driver.find_element(By.ID, "dB"))
    check("one tap from one open menu to another", driver.execute_script(
        "return [...document.querySelectorAll('.heading > button')].map(b => [b.id, b.ariaExpanded])"),
        [["SPL", "false"], ["dB", "true"], ["d", "false"], ["OM", "false"], ["sm", "false"]])
    tap(driver, driver.find_element(By.ID, "dBu"))
    check("a tap on a command", driver.execute_script(
        "return [...document.querySelectorAll('fieldset.panel')].filter(p => !p.hidden).map(p => p.id)"), ["Frame4"])


def accessible(driver, url):
    open_page(driver, url)
    check("axe at start", axe_violations(driver, AXE_SOURCE), [])
    driver.find_element(By.ID, "OM").click()
    check("axe with a menu open", axe_violations(driver, AXE_SOURCE), [])
    driver.find_element(By.ID, "Command1").click()
    check("axe with the box open", axe_violations(driver, AXE_SOURCE), [])
    driver.find_element(By.ID, "box-ok").click()


def accessible_name(driver, element_id):
    """What Chromium's accessibility tree, which a screen reader reads, calls the element."""
    root = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    node = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": f'[id="{element_id}"]'})
    tree = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {"nodeId": node["nodeId"], "fetchRelatives": False})
    return tree["nodes"][0].get("name", {}).get("value")


def applications_outside_menubar(driver):
    """The ids of what the accessibility tree has as role=application, the menu bar and what is in it aside."""
    outside = []
    for node in driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]:
        if node.get("ignored") or node.get("role", {}).get("value") != "application":
            continue
        element = driver.execute_cdp_cmd("DOM.resolveNode", {"backendNodeId": node["backendDOMNodeId"]})["object"]
        where = driver.execute_cdp_cmd("Runtime.callFunctionOn", {
            "objectId": element["objectId"], "returnByValue": True,
            "functionDeclaration": "function() { return this.closest('.menubar') ? null : this.id; }"})
        if where["result"]["value"] is not None:
            outside.append(where["result"]["value"])
    return outside


# Each panel's results and echo as a screen reader hears them named, once
# calculated: by the caption before them, or where three share one, by it
# and their units; the echo by the field it echoes.
SPOKEN = [
    # heading, command, fields, button, names
    ("SPL", "SPLmax", {"Text1(0)": "87", "Text2": "100"}, "Command1", {"Label4": "最大声压级："}),
    ("SPL", "SPLDecay", {"Text3": "90", "Text4": "10"}, "Command2", {"Label5": "衰减后声压级：", "Label6": "距离"}),
    ("dB", "dBu", {"Text5": "1"}, "Command3", {"Label7": "电平值 dBu", "Label8": "电平值 dBV", "Label9": "电平值 dBm"}),
]


def spoken_names(driver, url):
    open_page(driver, url)
    # The page is read in a screen reader's reading mode: only the menu bar
    # may take every key.
    check("role=application only in the menu bar", applications_outside_menubar(driver), [])
    for heading, command, fields, button, names in SPOKEN:
        driver.find_element(By.ID, heading).click()
        driver.find_element(By.ID, command).click()
        for field, text in fields.items():
            driver.find_element(By.ID, field).clear()
            driver.find_element(By.ID, field).send_keys(text)
        driver.find_element(By.ID, button).click()
        check(f"{command}: what a screen reader calls its results",
              {name: accessible_name(driver, name) for name in names}, names)


def failure_text(driver, url):
    driver.get(url)
    text = wait(lambda: driver.execute_script(
        "const f = document.getElementById('failure'); return !f.hidden && f.textContent"),
        "the page to say it cannot calculate")
    check("the message above a window that takes no input", driver.execute_script(
        "const f = document.getElementById('failure').getBoundingClientRect();"
        "return [f.bottom <= Form1.getBoundingClientRect().top, Form1.inert]"), [True, True])
    return text


# The notices in each form, as a browser in that form's languages shows
# them (the engine's own, today's, in Simplified).
NOTICE_FORMS = [(None, "zh-Hans-CN"), (["zh-TW", "en-US"], "zh-Hant-TW"), (["zh-HK", "en-US"], "zh-Hant-HK")]


def module_missing(temp, url, server):
    # A browser without WebAssembly: Chromium keeps it whatever V8's flags
    # say, so the page is opened with it taken away before any script runs.
    for languages, form in NOTICE_FORMS:
        with tempfile.TemporaryDirectory(dir=temp) as profile:
            driver = browser(profile, languages=languages)
            try:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": "delete globalThis.WebAssembly;"})
                check(f"without WebAssembly, {form}", failure_text(driver, url),
                      in_form("此浏览器不支持 WebAssembly，Kelvane 无法计算。请换用较新的浏览器。", form))
            finally:
                driver.quit()
    server.refused.add("core.wasm")
    for languages, form in NOTICE_FORMS:
        with tempfile.TemporaryDirectory(dir=temp) as profile:
            driver = browser(profile, languages=languages)
            try:
                check(f"without core.wasm, {form}", failure_text(driver, url),
                      in_form("Kelvane 的计算模块未能加载，无法计算。请检查网络连接后刷新页面。", form))
            finally:
                driver.quit()
    server.refused.clear()


@contextlib.contextmanager
def painted_early(url, server, phone=False):
    """A new browser at the page, painted while core.wasm is held back;
    let_in() lets the module in and waits for it."""
    server.hold("core.wasm")
    try:
        with tempfile.TemporaryDirectory() as profile:
            early = browser(profile)
            try:
                if phone:
                    emulate_phone(early, 360, 740)
                early.execute_cdp_cmd("Page.navigate", {"url": url})
                wait(lambda: early.execute_script(
                    "return performance.getEntriesByType('paint').some(p => p.name === 'first-contentful-paint')"),
                    "the first paint")

                def let_in():
                    server.let_go("core.wasm")
                    wait(lambda: early.execute_script("return !!window.kelvane"), "the module")

                yield early, let_in
            finally:
                early.quit()
    finally:
        if "core.wasm" in server.held:
            server.let_go("core.wasm")


def before_the_module(driver, url, server):
    # core.wasm held back: the window is painted from the page itself, and
    # what is typed and pressed meanwhile is answered once the module is in.
    with painted_early(url, server) as (early, let_in):
        check("painted without the module", early.execute_script(
            "const r = document.getElementById('Text2').getBoundingClientRect();"
            "document.getElementById('Text2').marked = true;"
            "return [window.kelvane === undefined, r.width > 0 && r.height > 0,"
            " document.getElementById('Label3(0)').textContent, visualViewport.scale]"),
            [True, True, "最大声压级：", 1])
        for field, text in (("Text1(0)", "87"), ("Text2", "100" + Keys.ENTER)):
            early.find_element(By.ID, field).send_keys(text)
        check("nothing answers yet", early.execute_script(
            "return [window.kelvane === undefined, document.getElementById('Label4').textContent]"), [True, ""])
        let_in()
        check("the press answered once the module is in", early.execute_script(
            "const t = document.getElementById('Text2');"
            "return [document.getElementById('Label4').textContent, t.value, t.marked === true,"
            " document.activeElement.id, document.querySelectorAll('[id=\"Text2\"]').length]"),
            ["107dB", "100", True, "Text2", 1])
    # On a phone a command can be tapped before the module is in: its panel
    # shows at once, to be typed in, and its press is answered once the
    # module is in; what was typed in the first panel stays.
    shown = ("return [[...document.querySelectorAll('fieldset.panel')].filter(p => !p.hidden).map(p => p.id),"
             " document.getElementById('Text1(0)').value, document.activeElement.id,"
             " document.getElementById('power').getAttribute('aria-checked'),"
             " document.getElementById('Label10').textContent]")
    with painted_early(url, server, phone=True) as (early, let_in):
        early.find_element(By.ID, "Text1(0)").send_keys("87")
        tap(early, early.find_element(By.ID, "power"))
        check("a tap before the module", early.execute_script(
            "return window.kelvane === undefined && " + shown[len("return "):]),
            [["Frame5"], "87", "Text6", "true", ""])
        for field, text in (("Text6", "20"), ("Text7", "8" + Keys.ENTER)):
            early.find_element(By.ID, field).send_keys(text)
        check("nothing answers before the module", early.execute_script(shown)[4], "")
        let_in()
        check("the press answered once the module is in", early.execute_script(shown),
              [["Frame5"], "87", "Text7", "true", "50W"])


def main():
    with tempfile.TemporaryDirectory() as temp:
        server = Server(SITE)
        driver = browser(os.path.join(temp, "profile"))
        try:
            driver.set_script_timeout(30)
            open_page(driver, server.url)
            for part in (keypad, about_focus):
                part(driver)
                print(f"{part.__name__}: {len(failures)} failures so far")
            for part in (head, sizes, menus_by_touch, accessible, spoken_names):
                part(driver, server.url)
                print(f"{part.__name__}: {len(failures)} failures so far")
        finally:
            driver.quit()
        before_the_module(None, server.url, server)
        print(f"before_the_module: {len(failures)} failures so far")
        module_missing(temp, server.url, server)
        print(f"module_missing: {len(failures)} failures so far")
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
