"""Debian's WebKitGTK, the engine of Safari and of every browser on an
iPhone: its MiniBrowser in automation mode under WebKitWebDriver, in a
profile of its own, on the X display the test runs on (tests/support/
with_xvfb.sh gives it one)."""
import glob
import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.remote.webelement import WebElement
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

# webkit2gtk-driver's browser, in the architecture's library folder.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))), "MiniBrowser")


# WebKit measures a box inside a zoomed element as if unzoomed (the
# page's window is zoomed to the screen), and its WebDriver clicks and
# clears where it measures: beside the element, or "not interactable".
# A click here goes where the element is drawn, as a mouse's press.
DRAWN_CENTRE = """
const e = arguments[0], r = e.getBoundingClientRect();
let zoom = 1;
for (let a = e; a; a = a.parentElement) zoom *= parseFloat(a.style.zoom) || 1;
return [Math.round((r.left + r.width / 2) * zoom), Math.round((r.top + r.height / 2) * zoom)];
"""


class Element(WebElement):
    def click(self):
        self.parent.execute_script("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})", self)
        x, y = self.parent.execute_script(DRAWN_CENTRE, self)
        actions = ActionChains(self.parent)
        actions.w3c_actions.pointer_action.move_to_location(x, y)
        actions.w3c_actions.pointer_action.click()
        actions.perform()

    def clear(self):
        # As WebDriver's clear does: no input event, as nothing was typed.
        self.parent.execute_script(
            "const e = arguments[0]; e.focus(); e.value = '';"
            "e.dispatchEvent(new Event('change', {bubbles: true})); e.blur();", self)

    def send_keys(self, *texts):
        # WebKit's driver refuses to type nothing; the others focus the element.
        if not "".join(texts):
            self.parent.execute_script("arguments[0].focus()", self)
            return
        super().send_keys(*texts)


class WebKit(WebDriver):
    _web_element_cls = Element

    def __init__(self, options, service):
        self.service = service
        service.start()
        super().__init__(command_executor=service.service_url, desired_capabilities=options.to_capabilities())
        self._is_remote = False

    def log_tail(self, lines=30):
        """The last lines of WebKitWebDriver's log."""
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()[-lines:]

    def page_crashed(self):
        """Whether the browser has lost the page's web process: every
        command then fails, and no page loads again."""
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return "WebProcess CRASHED" in f.read()

    def quit(self):
        try:
            super().quit()
        finally:
            self.service.stop()

    def set_viewport(self, width, height):
        """The page's viewport, not the window round it, at width x height."""
        self.set_window_size(width, height)
        for _ in range(3):
            inner = self.execute_script("return [innerWidth, innerHeight]")
            if inner == [width, height]:
                return
            outer = self.get_window_size()
            self.set_window_size(outer["width"] + width - inner[0], outer["height"] + height - inner[1])


def browser(profile, size=(480, 800), languages=None):
    if not os.environ.get("DISPLAY"):
        raise RuntimeError("WebKitGTK needs an X display: run the test under tests/support/with_xvfb.sh")
    options = Options()
    options.binary_location = os.environ.get("MINIBROWSER", MINIBROWSER)
    options.overlay_scrollbars_enabled = True
    options.add_argument("--automation")
    os.makedirs(profile, exist_ok=True)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(profile, "data"), XDG_CACHE_HOME=os.path.join(profile, "cache"),
               XDG_CONFIG_HOME=os.path.join(profile, "config"))
    if languages:
        # WebKitGTK gives the page one language, that of its process's
        # character type (navigator.languages is that alone), which must be
        # installed. In a Chinese one GTK would take keys through the X
        # input method, which types WebDriver's capitals small: the input
        # method of other locales.
        env.pop("LC_ALL", None)
        env.update(LC_CTYPE=languages[0].replace("-", "_") + ".UTF-8", GTK_IM_MODULE="gtk-im-context-simple")
    service = Service(os.environ.get("WEBKITWEBDRIVER", "/usr/bin/WebKitWebDriver"), env=env,
                      log_path=os.path.join(profile, "webdriver.log"))
    driver = WebKit(options=options, service=service)
    driver.log_path = os.path.join(profile, "webdriver.log")
    driver.set_viewport(*size)
    return driver
