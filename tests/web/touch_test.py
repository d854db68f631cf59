#!/usr/bin/python3
"""The touch layout as a phone shows it, at 360x740, 320x568 and two
iPhones' 390x844 and 375x667, in an engine whose pointer can be a finger
(tests/support/engines.py): Chromium, headless, with mobile emulation and
a touch screen, every tap a CDP touch event; or Firefox, headless, told
its pointer is a finger, every tap a BiDi touch action. Every calculator reached by one tap and calculated; every target,
field, button and the box's button measured against 48 px; the panel in
one column in table order; the keypad; the refusal, reset, echo, Return
and Tab as in the window; the keyboard; the list pinned where it leaves
room, with these calculators and with more; few sizes of face at start; sizes following the browser's font
size; no sideways scrolling with the browser's font at 150 % and 200 %;
the dark style; and axe-core's rules, light and dark (the browser's font
and the dark style in Chromium only).

    touch_test.py SITE-DIR AXE-MIN-JS
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import ENGINE, browser, can  # noqa: E402
from webpage import Server, axe_violations, emulate_phone, open_page, tap  # noqa: E402
import window_cases  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SITE, AXE = sys.argv[1:3]
# The window's title, from the build.
TITLE = "Kelvane V" + os.environ["KELVANE_VERSION"]
with open(AXE, encoding="utf-8") as f:
    AXE_SOURCE = f.read()

# For each panel, in menu order, the first case of the window's table that
# it calculates: command, panel, fields, button, results, these in the form
# the page speaks (KELVANE_TEST_FORM).
in_form = window_cases.in_form
CALCULATIONS = [next((c.panel.command, c.panel.name, c.fields, c.panel.button,
                      {r: in_form(text) for r, text in c.results.items()})
                     for c in window_cases.cases() if c.panel.command == panel.command and c.shows is not None)
                for panel in window_cases.panels().values()]
COMMANDS = window_cases.commands()
# The refusal of an empty sensitivity, as the window's cases give it.
EMPTY_SENSITIVITY = in_form(next(c.refuses for c in window_cases.cases()
                                 if c.panel.command == "SPLmax" and c.refuses and not any(c.texts)))


def by_id(d, name):
    return d.find_element(By.ID, name)


def size(d, name):
    return d.execute_script("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                            "return [r.width, r.height]", name)


def visible_panels(d):
    return d.execute_script(
        "return [...document.querySelectorAll('fieldset.panel')].filter(p => !p.hidden).map(p => p.id)")


def one_column(d, panel):
    """The panel's shown controls, each below the one before it in table order, none beside another."""
    return d.execute_script(
        "const shown = [...document.getElementById(arguments[0]).querySelectorAll('.control')]"
        "  .filter(e => !e.hidden).map(e => e.getBoundingClientRect());"
        "return shown.every((r, i) => i === 0 || r.top >= shown[i - 1].bottom - 0.5)", panel)


def type_into(d, field, text):
    element = by_id(d, field)
    element.clear()
    element.send_keys(text)


def calculators(d, what):
    for name in COMMANDS:
        width, height = size(d, name)
        check(f"{what}: {name} is a 48 px target", width >= 48 and height >= 48, True)
    for command, panel, fields, button, results in CALCULATIONS:
        tap(d, by_id(d, command))
        check(f"{what}: {command} shows", visible_panels(d), [panel])
        check(f"{what}: {command} marked", d.execute_script(
            "return [...document.querySelectorAll('[aria-checked=true]')].map(e => e.id)"), [command])
        check(f"{what}: {command} focus", d.execute_script("return document.activeElement.id"), next(iter(fields)))
        for field, text in fields.items():
            type_into(d, field, text)
            width, height = size(d, field)
            font = d.execute_script(
                "return parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)", field)
            check(f"{what}: {field} 48 px high with 16 px text", height >= 48 and font >= 16, True)
        tap(d, by_id(d, button))
        check(f"{what}: {command} results", {r: by_id(d, r).get_attribute("textContent") for r in results}, results)
        check(f"{what}: {panel} in one column", one_column(d, panel), True)
        full = d.execute_script(
            "const b = document.getElementById(arguments[0]), p = b.parentElement, s = getComputedStyle(p);"
            "return [b.getBoundingClientRect().width,"
            " p.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight),"
            " b.getBoundingClientRect().height]",
            button)
        check(f"{what}: {button} across the panel, 48 px high", full[0] >= full[1] - 1 and full[2] >= 48, True)
    check(f"{what}: no sideways scrolling", d.execute_script(
        f"return document.scrollingElement.scrollWidth <= {VISIBLE_WIDTH}"), True)


def window_rules(d, what):
    # A refusal: the box, its 48 px button, nothing changed.
    tap(d, by_id(d, "SPLmax"))
    type_into(d, "Text1(0)", "")
    before = by_id(d, "Label4").get_attribute("textContent")
    tap(d, by_id(d, "Command1"))
    check(f"{what}: refusal box", [d.execute_script("return document.getElementById('box').open"),
                                   by_id(d, "box-text").get_attribute("textContent")],
          [True, EMPTY_SENSITIVITY])
    width, height = size(d, "box-ok")
    check(f"{what}: the box's 确定 a 48 px target", width >= 48 and height >= 48, True)
    tap(d, by_id(d, "box-ok"))
    check(f"{what}: box closed, result kept", [d.execute_script("return document.getElementById('box').open"),
                                              by_id(d, "Label4").get_attribute("textContent")], [False, before])
    # Return, then the reset rule.
    type_into(d, "Text1(0)", "87")
    type_into(d, "Text2", "100" + Keys.ENTER)
    check(f"{what}: Return", by_id(d, "Label4").get_attribute("textContent"), "107dB")
    by_id(d, "Text2").send_keys("0")
    check(f"{what}: power edit resets", by_id(d, "Label4").get_attribute("textContent"), "0dB")
    # A long echo wraps whole rather than shrinking or losing its middle.
    tap(d, by_id(d, "SPLDecay"))
    type_into(d, "Text3", "90")
    type_into(d, "Text4", "1" + "0" * 40 + Keys.ENTER)
    check(f"{what}: long echo whole", d.execute_script(
        "const e = document.getElementById('Label6');"
        "return [e.textContent, e.scrollWidth <= e.clientWidth, e.getBoundingClientRect().right <= innerWidth]"),
        [in_form("1" + "0" * 40 + "米"), True, True])
    tap(d, by_id(d, "yu"))
    order = [d.execute_script("return document.activeElement.id")]
    for _ in range(4):
        d.switch_to.active_element.send_keys(Keys.TAB)
        order.append(d.execute_script("return document.activeElement.id"))
    check(f"{what}: Tab order", order, ["Text13", "Text14", "Text15", "Command7", "Text13"])
    check(f"{what}: keypad", d.execute_script(
        "return [...document.querySelectorAll('input')]"
        ".every(i => i.inputMode === 'decimal' && i.enterKeyHint === 'go')"),
        True)
    # The About box, and the focus back where it was.
    by_id(d, "Text14").click()
    tap(d, by_id(d, "ver"))
    check(f"{what}: About box", by_id(d, "box-text").get_attribute("textContent"), TITLE)
    tap(d, by_id(d, "box-ok"))
    check(f"{what}: focus after About", d.execute_script("return document.activeElement.id"), "Text14")
    check(f"{what}: About changes no panel", visible_panels(d), ["Frame8"])


def keyboard(d, what):
    # A tablet's keyboard: F10 reaches the panel's own command, the arrows
    # go along the whole list, Escape goes back to the panel.
    tap(d, by_id(d, "yu"))
    seen = []
    for key in (Keys.F10, Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ESCAPE):
        d.switch_to.active_element.send_keys(key)
        seen.append(d.execute_script("return document.activeElement.id"))
    check(f"{what}: F10, arrows, Escape", seen, ["yu", "power", "yu", "dBu", "yu", "Text13"])
    d.switch_to.active_element.send_keys(Keys.F10)
    for _ in range(4):
        d.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
    check(f"{what}: the list goes round", [d.execute_script("return document.activeElement.id"), visible_panels(d)],
          ["ver", ["Frame8"]])
    d.switch_to.active_element.send_keys(Keys.ESCAPE)


def pinned(d, what, expected, scrolls):
    # Upright, the list stays at the top where it leaves the panel room,
    # so that a calculator is one tap away from the results too. On a tall
    # enough screen the longest panel fits below it without scrolling.
    tap(d, by_id(d, "yu"))
    check(f"{what}: list pinned", d.execute_script(
        "return getComputedStyle(document.querySelector('.menubar')).position === 'sticky'"), expected)
    if not expected:
        return
    check(f"{what}: Frame8 scrolls" if scrolls else f"{what}: Frame8 fits", d.execute_script(
        "scrollTo(0, document.scrollingElement.scrollHeight); return scrollY > 0"), scrolls)
    check(f"{what}: every command in view at the bottom", d.execute_script(
        "return arguments[0].every(id => { const r = document.getElementById(id).getBoundingClientRect();"
        " return r.top >= 0 && r.bottom <= innerHeight; })", COMMANDS), True)
    # Tab from the button at the bottom goes round to the first field: it
    # comes into view below the list, not under it.
    by_id(d, "Command7").send_keys(Keys.TAB)
    check(f"{what}: a field tabbed to stands below the list", d.execute_script(
        "const f = document.activeElement.getBoundingClientRect();"
        "return [document.activeElement.id, f.top >= document.querySelector('.menubar').getBoundingClientRect().bottom]"),
        ["Text13", True])
    d.execute_script("scrollTo(0, document.scrollingElement.scrollHeight)")
    tap(d, by_id(d, "SPLmax"))
    check(f"{what}: one tap from the bottom", visible_panels(d), ["Frame1"])


# A command for each calculator added since, as the list would hold it:
# as wide as the widest command there is, under the last heading that has
# calculators, written into the page's own list before its layout runs
# again.
ADD_COMMANDS = """
const commands = [...document.querySelectorAll('.menu button')];
const widest = commands.reduce((a, b) => (b.getBoundingClientRect().width > a.getBoundingClientRect().width ? b : a));
const last = commands.filter(b => b.id !== 'ver').at(-1);
for (let i = 0; i < arguments[0]; ++i) {
  const added = last.cloneNode(true);
  added.id = 'added' + i;
  added.textContent = widest.textContent;
  added.setAttribute('aria-checked', 'false');
  last.parentElement.insertBefore(added, last.nextSibling);
}
return [...document.querySelectorAll('.menu button')].map(b => b.id);
"""


# The width the user sees: a phone's browser (Chromium's emulation too)
# widens innerWidth to whatever it lays out, so the screen's; where only
# the window is a phone's size (Firefox), the window's.
VISIBLE_WIDTH = "Math.min(screen.width, innerWidth)"


def many_commands(d, url, what):
    # However many calculators there are: with 8 and 10 the list is still
    # pinned within two fifths of the screen, every command whole, and the
    # page no wider than the screen.
    for count in (8, 10):
        at = f"{what}, {count} calculators"
        open_page(d, url)
        ids = d.execute_script(ADD_COMMANDS, count - len(CALCULATIONS))
        check(f"{at}: the commands", len(ids), count + 1)
        d.execute_script("return new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        seen = d.execute_script(
            "const list = document.querySelector('.menubar'), box = list.getBoundingClientRect();"
            "return [getComputedStyle(list).position, box.height <= 0.4 * innerHeight,"
            " arguments[0].filter(id => { const r = document.getElementById(id).getBoundingClientRect();"
            "  return r.left < box.left || r.right > box.right || r.top < box.top || r.bottom > box.bottom"
            f"   || r.width < 48 || r.height < 48 || r.right > {VISIBLE_WIDTH}; }}),"
            f" document.scrollingElement.scrollWidth <= {VISIBLE_WIDTH}]", ids)
        height = d.execute_script("return document.querySelector('.menubar').getBoundingClientRect().height")
        print(f"{at}: the list {height} px high of {d.execute_script('return innerHeight')}", flush=True)
        check(f"{at}: pinned, within two fifths, every command whole, no sideways scrolling", seen,
              ["sticky", True, [], True])
        d.execute_script("scrollTo(0, document.scrollingElement.scrollHeight)")
        check(f"{at}: every command in view at the bottom", d.execute_script(
            "return arguments[0].every(id => { const r = document.getElementById(id).getBoundingClientRect();"
            " return r.top >= 0 && r.bottom <= innerHeight; })", ids), True)


def font_size(d, what):
    # A larger browser font makes the whole layout larger.
    seen = d.execute_script(
        "document.documentElement.style.fontSize = '24px';"
        "const f = document.getElementById('Text13').getBoundingClientRect().height;"
        "const m = document.getElementById('SPLmax').getBoundingClientRect().height;"
        "const l = parseFloat(getComputedStyle(document.getElementById('Label1(7)')).fontSize);"
        "document.documentElement.style.fontSize = '';"
        "return [f >= 72, m >= 72, l]")
    check(f"{what}: at 24 px the fields, targets and captions grow", seen, [True, True, 27])


def large_fonts(d, url, what, screen_width):
    # The browser's own font setting at 150 % and 200 %: the page is no
    # wider than the screen, with every calculator calculated and with the
    # About box open. (A phone's browser widens its page to what it lays
    # out, so the page is held to the screen's width, not to innerWidth.)
    for font in (24, 32):
        at = f"{what}, a {font} px font"
        d.execute_cdp_cmd("Page.setFontSizes", {"fontSizes": {"standard": font}})
        open_page(d, url)
        check(f"{at}: the font taken", d.execute_script(
            "return getComputedStyle(document.documentElement).fontSize"), f"{font}px")
        widths = {}
        for command, panel, fields, button, results in CALCULATIONS:
            tap(d, by_id(d, command))
            for field, text in fields.items():
                type_into(d, field, text)
            tap(d, by_id(d, button))
            widths[command] = d.execute_script("return document.scrollingElement.scrollWidth")
        print(f"{at}: the page's width with each calculator {widths}, the screen's {screen_width}", flush=True)
        check(f"{at}: the page as wide as the screen", widths, {command: screen_width for command in widths})
        tap(d, by_id(d, "ver"))
        check(f"{at}: the About box within the screen", d.execute_script(
            "const r = document.getElementById('box').getBoundingClientRect();"
            "return [r.left >= 0, r.right <= arguments[0], document.scrollingElement.scrollWidth]", screen_width),
            [True, True, screen_width])
        tap(d, by_id(d, "box-ok"))
    d.execute_cdp_cmd("Page.setFontSizes", {"fontSizes": {"standard": 16}})


def faces_at_start(d, what):
    # What the start shows is set in three faces-at-a-size: each one more is
    # one more for the browser to set up before it first paints.
    faces = d.execute_script(
        "const shown = [...document.querySelectorAll('#Form1 *')].filter(e => e.getClientRects().length"
        "  && (e.matches('input') || [...e.childNodes].some(n => n.nodeType === 3 && n.data.trim())));"
        "return [...new Set(shown.map(e => { const s = getComputedStyle(e);"
        "  return [s.fontFamily, s.fontSize, s.fontWeight].join(' / '); }))].sort()")
    check(f"{what}: three faces at a size at start", len(faces), 3)
    check(f"{what}: none of them bold", [face for face in faces if not face.endswith(" / 400")], [])


def accessible(d, what):
    check(f"{what}: axe at start", axe_violations(d, AXE_SOURCE), [])
    # The first panel's button with its fields empty: a refusal's box.
    tap(d, by_id(d, "SPLmax"))
    type_into(d, "Text1(0)", "")
    tap(d, by_id(d, "Command1"))
    check(f"{what}: the box open", d.execute_script("return document.getElementById('box').open"), True)
    check(f"{what}: axe with the box open", axe_violations(d, AXE_SOURCE), [])
    tap(d, by_id(d, "box-ok"))


def dark(d, url, what):
    d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    open_page(d, url)
    # Dark ground, light text: the luminance of each, from its rgb().
    lum = d.execute_script(
        "const l = c => { const [r, g, b] = c.match(/\\d+/g).map(Number);"
        " return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; };"
        "const s = id => getComputedStyle(document.getElementById(id));"
        "return [l(getComputedStyle(document.body).backgroundColor) < 0.2, l(s('Label1(0)').color) > 0.7,"
        " l(s('Text1(0)').backgroundColor) < 0.2, l(s('Text1(0)').color) > 0.7]")
    check(f"{what}: dark style", lum, [True, True, True, True])
    accessible(d, f"{what}, dark")
    d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def main():
    with tempfile.TemporaryDirectory() as temp:
        server = Server(SITE)
        # The list takes a third of a 360x740 screen, over half of a 320x568;
        # and two iPhones'.
        for width, height, pin, scrolls in ((360, 740, True, True), (320, 568, False, True), (390, 844, True, False),
                                            (375, 667, True, True)):
            what = f"{width}x{height} in {ENGINE}"
            driver = browser(os.path.join(temp, what), touch=True)
            try:
                driver.set_script_timeout(30)
                emulate_phone(driver, width, height)
                open_page(driver, server.url)
                check(f"{what}: a coarse pointer", driver.execute_script(
                    "return matchMedia('(pointer: coarse)').matches"), True)
                faces_at_start(driver, what)
                accessible(driver, what)
                for part in (calculators, window_rules, keyboard, font_size):
                    part(driver, what)
                pinned(driver, what, pin, scrolls)
                # More calculators stay pinned on a screen as tall as
                # 360x740; on a shorter one the list gives way to the panel.
                if pin and height >= 740:
                    many_commands(driver, server.url, what)
                # The browser's font size and the dark style are set through
                # Chromium's DevTools protocol.
                if can("cdp"):
                    large_fonts(driver, server.url, what, width)
                    dark(driver, server.url, what)
                print(f"{what}: {len(failures)} failures so far", flush=True)
            finally:
                driver.quit()
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
