"""The browser engine a page test runs in, from KELVANE_ENGINE: chromium
(the default), firefox or webkit, each driven as WebDriver's Selenium
client drives a browser, so that a case is written once for all three.
What only one engine's driver can do (Chromium's DevTools protocol, a
finger's taps) is asked for by name: `can`."""
import os

ENGINE = os.environ.get("KELVANE_ENGINE", "chromium")
# What each engine's driver can do besides WebDriver's own:
# - cdp: Chromium's DevTools protocol (a phone's screen, the clipboard's
#   permission, drag and drop, the browser's font size, the dark style,
#   the accessibility tree);
# - touch: a pointer that is a finger, the browser laid out for it and
#   its taps touch events.
CAN = {"chromium": {"cdp", "touch"}, "firefox": {"touch"}, "webkit": set()}
if ENGINE not in CAN:
    raise SystemExit(f"KELVANE_ENGINE={ENGINE!r}: not one of {', '.join(CAN)}")
# The languages the browser says its user reads (navigator.languages), in
# their order, from KELVANE_BROWSER_LANGUAGES ("zh-TW,en-US"); without it,
# the engine's own.
LANGUAGES = [tag for tag in os.environ.get("KELVANE_BROWSER_LANGUAGES", "").split(",") if tag] or None


def languages_told(languages):
    """What navigator.languages gives for the languages a browser is
    started with: WebKitGTK gives only the first, its process's locale."""
    return languages[:1] if ENGINE == "webkit" else languages


def can(what):
    return what in CAN[ENGINE]


def browser(profile, size=(480, 800), touch=False, languages=LANGUAGES):
    """A new browser in its own profile with its page's viewport at size
    (width, height); with a finger as its pointer when `touch` (Firefox
    is told so at its start, Chromium by emulate_phone); its user's
    languages `languages`, where given."""
    if ENGINE == "firefox":
        import firefox
        return firefox.browser(profile, size, touch, languages)
    if ENGINE == "webkit":
        import webkit
        return webkit.browser(profile, size, languages)
    import chromium
    driver = chromium.browser(profile, f"{size[0]},{size[1]}", languages)
    set_viewport(driver, *size)
    return driver


def set_viewport(driver, width, height):
    """The page's viewport at width x height, whatever frame the browser
    draws round it."""
    if hasattr(driver, "set_viewport"):
        driver.set_viewport(width, height)
    else:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
