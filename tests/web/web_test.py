#!/usr/bin/python3
"""The web page in one browser engine (tests/support/engines.py: Chromium,
Firefox or WebKit), driven by WebDriver, served from 127.0.0.1 by this
test: the window the page builds, each panel's success and refusal, the
switching rule, the About box, the reset, the echo, Return, Tab; digits
and points typed as an input method types them; the module's answers
byte for byte those of the native core; and the page after the server
has gone. Pastes and drops in Chromium only. And the form of Chinese:
the page's rule for it is calc::formOf's, and its first painted frame
is already in the form the browser's languages ask for.

    web_test.py SITE-DIR CASES NATIVE-OUTCOMES VERSION [UNCACHED-FILE...]

The window's title must be "Kelvane V" and VERSION; the offline cache must
hold every file of SITE-DIR but the UNCACHED-FILEs. The browser's languages
are KELVANE_BROWSER_LANGUAGES, and every text is expected in the form
KELVANE_TEST_FORM names (tests/support/window_cases.py), Simplified
without it. KELVANE_WEB_STEPS names the steps to run (all without it);
KELVANE_FORM_LANGUAGES and KELVANE_FORMS are the lists of languages and
the native rule's form for each (web_outcomes --forms).
"""
import itertools
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import ENGINE, LANGUAGES, browser, can, languages_told  # noqa: E402
from webpage import Server, crashed, open_page, page_state, wait  # noqa: E402
import window_cases  # noqa: E402
from window_cases import FORM, SIMPLIFIED, form_texts, in_form  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SITE, CASES, OUTCOMES, VERSION = sys.argv[1:5]
UNCACHED = set(sys.argv[5:])
TITLE = "Kelvane V" + VERSION
# The message box's one button.
OK = in_form("确定")


def unbroken(text):
    """A caption fitted to its box as the test compares it: in Simplified
    line for line; in another form, whose words may break the lines
    elsewhere, its text without the breaks."""
    return text if FORM == SIMPLIFIED else text.replace("\n", "")


def shown_as(text, simplified):
    """Whether a caption fitted to its box shows `simplified` as the form does."""
    return unbroken(text) == unbroken(in_form(simplified))


class Page:
    def __init__(self, driver, url, server=None):
        self.d = driver
        open_page(driver, url, server)

    def by_id(self, name):
        return self.d.find_element(By.ID, name)

    def text(self, name):
        return self.by_id(name).get_attribute("textContent")

    def choose(self, command):
        heading = self.d.execute_script(
            "return document.getElementById(arguments[0]).closest('.heading').firstChild.id", command)
        self.by_id(heading).click()
        self.by_id(command).click()

    def type(self, field, text):
        element = self.by_id(field)
        element.clear()
        element.send_keys(text)

    def visible_panels(self):
        return self.d.execute_script(
            "return [...document.querySelectorAll('fieldset.panel')].filter(p => !p.hidden).map(p => p.id)")

    def checked(self):
        return self.d.execute_script(
            "return [...document.querySelectorAll('[aria-checked=true]')].map(e => e.id)")

    def outputs(self):
        return self.d.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('output')]"
            ".map(o => [o.id, o.textContent + (o.hidden ? ' (hidden)' : '')]))")

    def focused(self):
        return self.d.execute_script("return document.activeElement.id")

    def box(self):
        """What the open message box says, as title, text and buttons; then closes it."""
        if not self.d.execute_script("return document.getElementById('box').open"):
            return None
        seen = (self.text("box-title"), self.text("box-text"),
                [b.text for b in self.by_id("box").find_elements(By.TAG_NAME, "button")])
        self.by_id("box-ok").click()
        wait(lambda: not self.d.execute_script("return document.getElementById('box').open"), "the box to close")
        return seen


# The panels by command, and every case that says what it shows.
PANELS = window_cases.panels()
CASES_SHOWN = [case for case in window_cases.cases(CASES) if case.shows is not None or case.refuses is not None]


def start_state(page):
    check("title", page.d.title, TITLE)
    check("lang", page.d.execute_script("return document.documentElement.lang"), FORM)
    check("panels at start", page.visible_panels(), ["Frame1"])
    check("marks at start", page.checked(), [])
    check("focus at start", page.focused(), "Text1(0)")
    check("Label6 at start", page.by_id("Label6").is_displayed(), False)
    check("headings", [h.text for h in page.d.find_elements(By.CSS_SELECTOR, ".heading > button")],
          [in_form(h) for h in ["声压级计算", "分贝（dB）换算", "动态处理", "欧姆定律", "说明"]])
    # Each control at its twips: Text2 is at (2880, 1560) in a panel at (120, 120).
    geometry = page.d.execute_script(
        "const s = Form1.getBoundingClientRect().width / Form1.offsetWidth;"
        "const r = id => document.getElementById(id).getBoundingClientRect();"
        "const f = r('Frame1'), t = r('Text2');"
        "return [t.x - f.x, t.y - f.y, t.width, t.height, f.width, f.height].map(v => Math.round(v / s))")
    check("Text2 in Frame1, and Frame1", geometry, [192, 104, 81, 25, 305, 313])
    check("labels name the fields", page.d.execute_script(
        "return [...document.querySelectorAll('#Frame1 input')].map(i => i.labels[0].textContent)"),
        [in_form(t) for t in ["扬声器灵敏度（dB）：", "扬声器额定功率(W)："]])
    # Each role's faces the form's, as the module measures captions in: a
    # face of the form's region first.
    faces = page.d.execute_script(
        "const family = (id) => getComputedStyle(document.getElementById(id)).fontFamily;"
        "return [family('Label1(0)'), window.kelvane.layout.fonts.Kai12.family,"
        " family('SPL'), window.kelvane.layout.fonts.default.family]")
    plain = [f.replace('"', "").replace(" ", "") for f in faces]
    check("faces, as the module measures in", [plain[0], plain[2]], [plain[1], plain[3]])
    check("faces of the form's region first", [f.split(",")[0][-2:] for f in plain[1::2]], [FORM[-2:]] * 2)
    # Every text in the page, of every panel, hidden or shown, in the form
    # (but the scripts').
    written = page.d.execute_script(
        "const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), found = [];"
        "while (walker.nextNode())"
        " if (!walker.currentNode.parentElement.closest('script')) found.push(walker.currentNode.data);"
        "return found")
    check("every text of the page, in the form",
          [t for t in written if window_cases.CHINESE.search(t) and t not in form_texts()], [])
    check("every panel's texts", page.d.execute_script("return document.querySelectorAll('fieldset legend').length"),
          len(PANELS))
    # What the page says of a paste cut short, in every engine, as those
    # that cannot paste here would say it too.
    check("the paste message", page.d.execute_script("return window.kelvane.layout.fieldCutMessage"), CUT_MESSAGE)
    # Every accessible name the page gives in the form.
    labels = page.d.execute_script(
        "return [...document.querySelectorAll('[aria-label]')].map(e => e.getAttribute('aria-label'))")
    check("accessible names, in the form", [t for t in labels if t not in form_texts()], [])
    check("accessible names, some", len(labels) > 0, True)

def switching(page):
    for command, panel in PANELS.items():
        for _ in range(2):
            page.choose(command)
            check(f"{command}: visible", page.visible_panels(), [panel.name])
            check(f"{command}: marked", page.checked(), [command])
            check(f"{command}: focus", page.focused(), panel.fields[0])
    page.choose("v")
    page.choose("ver")
    check("About box is modal", page.d.execute_script("return !!document.querySelector('#box:modal')"), True)
    check("About box", page.box(), ("Kelvane", TITLE, [OK]))
    check("after About: visible", page.visible_panels(), ["Frame6"])
    check("after About: marked", page.checked(), ["v"])


def panels(page):
    for case in CASES_SHOWN:
        command, fields, button, results, refusal = (case.panel.command, case.fields, case.panel.button,
                                                     case.results, case.refuses)
        page.choose(command)
        before = page.outputs()
        for field, text in fields.items():
            page.type(field, text)
        page.by_id(button).click()
        box = page.box()
        name = f"{command} {'refused' if refusal else 'computed'}"
        if refusal:
            check(f"{name}: box", box, ("Kelvane", in_form(refusal), [OK]))
            check(f"{name}: outputs unchanged", page.outputs(), before)
            check(f"{name}: fields unchanged",
                  {f: page.by_id(f).get_attribute("value") for f in fields}, fields)
        else:
            check(f"{name}: no box", box, None)
            check(f"{name}: results", {r: unbroken(page.text(r)) for r in results},
                  {r: unbroken(in_form(text)) for r, text in results.items()})


def reset_echo_keys(page):
    page.choose("SPLmax")
    page.type("Text1(0)", "87")
    page.type("Text2", "100" + Keys.ENTER)
    check("Return in a field", page.text("Label4"), "107dB")
    page.by_id("Text1(0)").send_keys("1")
    check("sensitivity edit keeps the result", page.text("Label4"), "107dB")
    page.by_id("Text2").send_keys("0")
    check("power edit resets the result", page.text("Label4"), "0dB")

    page.choose("SPLDecay")
    page.type("Text3", "90")
    page.type("Text4", "")
    page.by_id("Command2").click()
    page.box()
    check("echo hidden after a refusal", page.by_id("Label6").is_displayed(), False)
    page.type("Text4", "1000.25")
    page.by_id("Command2").send_keys(Keys.ENTER)
    check("Return on the button", page.text("Label5"), "30dB")
    echo = page.d.execute_script(
        "const e = document.getElementById('Label6');"
        "return [e.textContent, e.scrollWidth <= e.clientWidth, parseFloat(e.style.fontSize), e.hidden]")
    check("echo shown whole in its box, on two lines",
          [shown_as(echo[0], "1000.2\n5米"), *echo[1:]], [True, True, 12, False])

    # Too long for the smallest size on every line it may take: the middle
    # gives way, and a copy of any of it is the whole caption.
    distance = "1" + "0" * 300
    page.type("Text4", distance + Keys.ENTER)
    cut = page.d.execute_script(
        "const e = document.getElementById('Label6');"
        "getSelection().selectAllChildren(e);"
        "const copy = new ClipboardEvent('copy', {clipboardData: new DataTransfer(), bubbles: true, cancelable: true});"
        "e.dispatchEvent(copy);"
        "return [e.textContent.includes('…'), e.title, e.getAttribute('aria-description'),"
        " copy.clipboardData.getData('text/plain'), parseFloat(e.style.fontSize), e.scrollWidth <= e.clientWidth]")
    check("a caption cut short", cut, [True] + [in_form(distance + "米")] * 3 + [6, True])
    check("a caption cut short, within its room", page.d.execute_script(
        "const e = document.getElementById('Label6');"
        "return [e.scrollHeight <= e.clientHeight,"
        " e.getBoundingClientRect().bottom <= document.getElementById('Command2').getBoundingClientRect().top]"),
        [True, True])
    page.type("Text4", "1000.25" + Keys.ENTER)

    # Inputs and results stay through a switch.
    page.choose("power")
    page.type("Text6", "10")
    page.choose("SPLDecay")
    check("kept across a switch", [page.by_id("Text3").get_attribute("value"),
                                   page.by_id("Text4").get_attribute("value"), page.text("Label5"),
                                   shown_as(page.text("Label6"), "1000.2\n5米")],
          ["90", "1000.25", "30dB", True])
    page.choose("power")
    check("kept across a switch, back", page.by_id("Text6").get_attribute("value"), "10")

    page.choose("yu")
    order = [page.focused()]
    for _ in range(4):
        page.d.switch_to.active_element.send_keys(Keys.TAB)
        order.append(page.focused())
    check("Tab order", order, ["Text13", "Text14", "Text15", "Command7", "Text13"])


ECHOES = [
    # distance typed, the echo as shown at 12 points: its digits are 8 px,
    # full-width forms and 米 16 px, in a box 49 px wide
    ("123.25", "123.25\n米"),
    ("１２３．２５", "１２３\n．２５\n米"),
    ("1.23456789012345", "1.2345\n678901\n2345米"),
    ("10\t", "10 米"),
    ("2", "2米"),
]


def echoes(page):
    page.choose("SPLDecay")
    for distance, shown in ECHOES:
        # Set as a paste would: a tab typed would move the focus.
        page.d.execute_script("document.getElementById('Text3').value = '90';"
                              "document.getElementById('Text4').value = arguments[0]", distance)
        page.by_id("Command2").click()
        seen = page.d.execute_script(
            "const e = document.getElementById('Label6'), b = e.getBoundingClientRect();"
            "return [e.textContent, parseFloat(e.style.fontSize), e.scrollWidth <= e.clientWidth,"
            " e.scrollHeight <= e.clientHeight, b.bottom <= Command2.getBoundingClientRect().top, e.title]")
        # Another form's unit word may take the echo to a smaller size.
        check(f"echo of {distance!r}", [shown_as(seen[0], shown), seen[1] == 12 or FORM != SIMPLIFIED, *seen[2:]],
              [True, True, True, True, True, ""])
    # A part of an echo on several lines copies without the breaks.
    page.d.execute_script("document.getElementById('Text4').value = '123.25'")
    page.by_id("Command2").click()
    copied = page.d.execute_script(
        "const e = document.getElementById('Label6');"
        "getSelection().selectAllChildren(e);"
        "const copy = new ClipboardEvent('copy', {clipboardData: new DataTransfer(), bubbles: true, cancelable: true});"
        "e.dispatchEvent(copy);"
        "return copy.clipboardData.getData('text/plain')")
    check("a copy of an echo on two lines", copied, in_form("123.25米"))


# The core's own message for a paste cut short.
CUT_MESSAGE = in_form(window_cases.layout()["fieldCutMessage"])
FACE = "\U0001F600"  # two UTF-16 units


def to_clipboard(page, text):
    return page.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.clipboard.writeText(arguments[0]).then(() => done(true), done)", text)


def drop(page, field, text):
    """Text dragged in from another program onto the start of the field."""
    x, y = page.d.execute_script(
        "const b = document.getElementById(arguments[0]).getBoundingClientRect();"
        "return [b.left + 2, b.top + b.height / 2]", field)
    data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        page.d.execute_cdp_cmd("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})


def answer_is(page, name, answer, echo=None):
    page.by_id("Command2").click()
    check(f"{name}: no box", page.box(), None)
    check(f"{name}: answer", page.text("Label5"), answer)
    if echo is not None:
        check(f"{name}: echo", page.text("Label6"), echo)


def pastes(page, url):
    check("every field's longest text", page.d.execute_script(
        "return [...new Set([...document.querySelectorAll('input')].map(i => i.maxLength))]"), [32767])
    page.d.execute_cdp_cmd("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
                                                       "origin": url.rstrip("/")})
    # Every paste case the page has a way to paste by: it cannot open the
    # browser's own context menu.
    done = 0
    for case in window_cases.paste_cases():
        if case.how == "menu":
            continue
        name = f"a {case.how} of {case.written!r}"
        page.choose(case.panel.command)
        page.type(case.other, case.other_text)
        page.d.execute_script("const f = document.getElementById(arguments[0]); f.value = arguments[1]; f.select()",
                              case.field, case.before)
        if case.how == "drop":
            drop(page, case.field, case.pasted)
        else:
            check(f"{name}: on the clipboard", to_clipboard(page, case.pasted), True)
            page.by_id(case.field).send_keys(Keys.CONTROL, "v")
        # Whatever the page does after the paste has been done by the next turn.
        page.d.execute_async_script("setTimeout(arguments[arguments.length - 1], 0)")
        check(f"{name}: kept", page.d.execute_script("return document.getElementById(arguments[0]).value",
                                                     case.field), case.kept)
        check(f"{name}: told", page.box(), ("Kelvane", CUT_MESSAGE, [OK]) if case.told else None)
        page.by_id(case.panel.button).click()
        if case.refused:
            check(f"{name}: answer", page.box(), ("Kelvane", in_form(case.answer[0]), [OK]))
        else:
            check(f"{name}: no box", page.box(), None)
            check(f"{name}: answer", [unbroken(page.text(r)) for r in case.panel.results[:len(case.answer)]],
                  [unbroken(in_form(text)) for text in case.answer])
        done += 1
    check("paste cases done", done > 0, True)
    page.choose("SPLDecay")

    # A drop is cut as a paste is, and said so.
    page.d.execute_script("Text4.value = ' '.repeat(32764)")
    drop(page, "Text4", "10" + FACE)
    page.d.execute_async_script("setTimeout(arguments[arguments.length - 1], 0)")
    check("a drop cut short: kept", page.d.execute_script("return Text4.value === '10' + ' '.repeat(32764)"), True)
    check("a drop cut short: told", page.box(), ("Kelvane", CUT_MESSAGE, [OK]))
    answer_is(page, "a drop cut short", "70dB")

    # A key typed into a full field is kept out, and nothing is said.
    for key in ("5", " "):
        page.d.execute_script("Text4.value = '10' + ' '.repeat(32765); Text4.setSelectionRange(2, 2)")
        page.by_id("Text4").send_keys(key)
        page.d.execute_async_script("setTimeout(arguments[arguments.length - 1], 0)")
        check(f"typing {key!r} into a full field",
              [page.box(), page.d.execute_script("return Text4.value === '10' + ' '.repeat(32765)")], [None, True])
        answer_is(page, f"typing {key!r} into a full field", "70dB")


# Typed as an input method types them, key by key: full-width digits and
# point, and the ideographic full stop as the point. (The window's cases
# set their texts in one go.)
TYPED = [
    # command, fields, button, result, what it shows
    ("SPLmax", {"Text1(0)": "８７", "Text2": "１００"}, "Command1", "Label4", "107dB"),
    ("SPLmax", {"Text1(0)": "８７。０", "Text2": "１００．０"}, "Command1", "Label4", "107dB"),
    ("SPLDecay", {"Text3": "９０", "Text4": "１０。"}, "Command2", "Label5", "70dB"),
    ("dBu", {"Text5": "０。７７５"}, "Command3", "Label7", "0dBu"),
]


def typed_forms(page):
    for command, fields, button, result, shown in TYPED:
        page.choose(command)
        for field, text in fields.items():
            page.type(field, text)
        check(f"typed {list(fields.values())!r}: as typed",
              [page.by_id(f).get_attribute("value") for f in fields], list(fields.values()))
        page.by_id(button).click()
        check(f"typed {list(fields.values())!r}", [page.box(), page.text(result)], [None, shown])


def native_in_form(answer):
    """The native core's answer, in Simplified, as it is in the test's form."""
    parsed = json.loads(answer)
    return {key: [in_form(t) for t in value] if isinstance(value, list) else in_form(value)
            for key, value in parsed.items()}


def same_answers_as_native(page):
    cases = window_cases.cases(CASES)
    with open(OUTCOMES, encoding="utf-8") as f:
        native = [line.rstrip("\n") for line in f]
    check("cases answered natively", len(native), len(cases))
    for case, expected in zip(cases, native):
        answer = page.d.execute_script("return window.kelvane.runRaw(arguments[0], arguments[1])",
                                       case.panel.command, case.texts)
        name = f"module answer to {[case.panel.command] + case.texts!r}"
        # In Simplified byte for byte; in another form, its texts the form's.
        if FORM == SIMPLIFIED:
            check(name, answer, expected)
        else:
            check(name, json.loads(answer), native_in_form(expected))


def form_rule(page):
    """The page's rule for the form, which runs before the module, is the
    native core's, on every list of languages of the table."""
    with open(os.environ["KELVANE_FORM_LANGUAGES"], encoding="utf-8") as f:
        lists = [[tag for tag in line.split() if tag != "(none)"] for line in f
                 if line.strip() and not line.startswith("#")]
    with open(os.environ["KELVANE_FORMS"], encoding="utf-8") as f:
        native = [line.strip() for line in f]
    check("lists of languages answered natively", len(native), len(lists))
    page_forms = page.d.execute_script("return arguments[0].map((languages) => kelvaneFormOf(languages))", lists)
    for languages, ours, theirs in zip(lists, page_forms, native):
        check(f"the form for {languages}", ours, theirs)
    # The browser says the languages it was started with.
    if LANGUAGES:
        check("navigator.languages", page.d.execute_script("return navigator.languages"), languages_told(LANGUAGES))
    # The head in the form: the description, and the manifest it links to.
    description = "Kelvane：扬声器与扩声计算器，算最大声压级、声压级衰减、电平换算、限幅器阈值和欧姆定律，离线也能用。"
    check("description", page.d.execute_script("return document.querySelector('meta[name=description]').content"),
          in_form(description))
    manifest = page.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())"
        ".then(m => done([m.lang, m.name, m.short_name, m.description]), (e) => done(String(e)))")
    check("manifest", manifest, [FORM, "Kelvane", "Kelvane", in_form(description)])


# Run first in the page's head, this records what the first frame that
# shows the window paints: a frame's requestAnimationFrame callbacks run
# before it is painted. Frames before the window is parsed paint none of it.
FIRST_FRAME = """
window.firstFrames = [];
const frame = () => {
  const form = document.getElementById('Form1');
  const shown = !!form && getComputedStyle(form).visibility === 'visible';
  const texts = !shown ? null : [...form.querySelectorAll('h1, button, legend, label')]
    .filter((e) => e.getClientRects().length > 0).map((e) => e.textContent);
  window.firstFrames.push({lang: document.documentElement.lang, texts});
  if (!shown) requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
"""


def first_paint(driver):
    """The first frame the page paints with its window shows it in the
    form, every text as it stays once the module is in."""
    server = Server(SITE, first_script=FIRST_FRAME)
    try:
        page = Page(driver, server.url, server)
        wait(lambda: page.d.execute_script("return window.firstFrames.some((f) => f.texts)"),
             "a frame that paints the window")
        frames = page.d.execute_script("return window.firstFrames")
        painted = [f for f in frames if f["texts"] is not None]
        check("one frame recorded with the window", len(painted), 1)
        first = painted[0]
        check("first frame: lang", [f["lang"] for f in frames], [FORM] * len(frames))
        # The title, the headings, the panel's caption, its fields' and its button.
        check("first frame: texts, some", len(first["texts"]) >= 10, True)
        check("first frame: texts in the form",
              [t for t in first["texts"] if t not in form_texts() and window_cases.CHINESE.search(t)], [])
        now = page.d.execute_script(
            "return [...document.getElementById('Form1').querySelectorAll('h1, button, legend, label')]"
            ".filter((e) => e.getClientRects().length > 0).map((e) => e.textContent)")
        check("first frame: texts as they stay", first["texts"], now)
    finally:
        server.stop()


def offline(driver, server):
    page = Page(driver, server.url, server)
    wait(lambda: driver.execute_script("return navigator.serviceWorker.controller !== null") or
         driver.execute_script("location.reload()"), "the service worker to control the page")
    # Once a worker is active its cache is complete: it is filled before.
    wait(lambda: driver.execute_script(
        "return navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"), "the cache to fill")
    cached = driver.execute_script(
        "return caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
        ".then(lists => lists.flat().map(r => new URL(r.url).pathname))")
    # The page is cached as "./", the address it is opened by.
    site = []
    for folder, _, files in os.walk(SITE):
        for file in files:
            name = os.path.relpath(os.path.join(folder, file), SITE)
            if name not in UNCACHED:
                site.append("/" + ("" if name == "index.html" else name))
    check("offline cache", sorted(cached), sorted(site))
    server.stop()
    driver.refresh()
    page = Page(driver, server.url)
    page.type("Text1(0)", "87")
    page.type("Text2", "100" + Keys.ENTER)
    check("offline: calculates", page.text("Label4"), "107dB")
    page.choose("dBu")
    page.type("Text5", "0.775" + Keys.ENTER)
    check("offline: level conversion", [page.text(n) for n in ("Label7", "Label8", "Label9")],
          ["0dBu", "-2.2dBV", "0dBm"])
    # Every case still answered as natively, by the module from the cache.
    same_answers_as_native(page)


def main():
    print(f"in {ENGINE}")
    with tempfile.TemporaryDirectory() as profiles:
        server = Server(SITE)
        sessions = itertools.count()
        driver = browser(os.path.join(profiles, str(next(sessions))))

        def run(name, step):
            # WebKitGTK 2.50's web process now and then aborts on a check of
            # its own (a CheckedPtr still counted as its garbage collector
            # frees the object, seen in its core dumps) when the machine is
            # busy, which no page's script can cause: the step is then run
            # again in a new session, at most twice, and the test says so.
            nonlocal driver
            for attempt in range(1, 4):
                seen = len(failures)
                try:
                    step(driver)
                except Exception:
                    if attempt == 3 or not crashed(driver):
                        raise
                if not crashed(driver):
                    break
                if attempt == 3:
                    raise AssertionError(f"{name}: the browser's web process crashed three times")
                del failures[seen:]
                print(f"{name}: the browser's web process crashed; again in a new session", flush=True)
                driver.quit()
                driver = browser(os.path.join(profiles, str(next(sessions))))
            print(f"{name}: {len(failures)} failures so far", flush=True)

        steps = os.environ.get("KELVANE_WEB_STEPS", "").split(",")
        wanted = lambda name: name in steps or steps == [""]  # noqa: E731
        try:
            print(f"languages {LANGUAGES}, the form expected {FORM}")
            if wanted("first_paint"):
                run("first_paint", first_paint)
            for part in (form_rule, start_state, switching, panels, reset_echo_keys, echoes, typed_forms,
                         same_answers_as_native):
                if wanted(part.__name__):
                    run(part.__name__, lambda d, part=part: part(Page(d, server.url, server)))
            # The clipboard's permission and a drop from another program
            # are asked of Chromium's DevTools protocol.
            if can("cdp") and wanted("pastes"):
                run("pastes", lambda d: pastes(Page(d, server.url, server), server.url))
            if wanted("offline"):
                run("offline", lambda d: offline(d, server))
        except Exception:
            print("the page when the test stopped:\n" + "\n".join(page_state(driver, server)), flush=True)
            raise
        finally:
            driver.quit()
    sys.exit(1 if failures else 0)


main()
