"""Debian's Firefox ESR, headless, in a profile of its own, driven over
WebDriver BiDi (Debian has no geckodriver): a client of its websocket that
answers to the part of Selenium's WebDriver that the page's tests use, so
that a case written for one engine runs in this one too. Its prefs can
tell it that its pointer is a finger."""
import json
import os
import re
import subprocess
import threading
import time

import websocket
from selenium.common.exceptions import JavascriptException, NoSuchElementException, WebDriverException
from selenium.webdriver.common.by import By

# Quiet in a closed network, and nothing between the test and the page.
PREFS = {
    "app.update.disabledForTesting": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.region.network.url": "",
    "browser.topsites.contile.enabled": False,
    "browser.newtabpage.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "dom.disable_open_during_load": False,
    "dom.events.asyncClipboard.clipboardItem": True,
    "dom.events.testing.asyncClipboard": True,
    "remote.prefs.recommended": True,
}
# Firefox's values for its pointer's capabilities: a finger is coarse, no hover.
COARSE_POINTER = 0x01


def _js(value):
    return json.dumps(value)


class Element:
    def __init__(self, driver, shared_id):
        self.driver, self.shared_id = driver, shared_id

    def _call(self, body, *args):
        return self.driver.execute_script(body, self, *args)

    def click(self):
        self.driver.scroll_into_view(self)
        self.driver.pointer(self, "mouse")

    def send_keys(self, *texts):
        # As WebDriver does: focused first, its caret at the end, unless it has the focus already.
        self._call("const e = arguments[0]; if (document.activeElement !== e) { e.focus();"
                   " if (typeof e.setSelectionRange === 'function' && typeof e.value === 'string')"
                   " e.setSelectionRange(e.value.length, e.value.length); }")
        self.driver.keys("".join(texts))

    def clear(self):
        # As WebDriver's clear does: no input event, as nothing was typed.
        self._call("const e = arguments[0]; e.focus(); e.value = '';"
                   "e.dispatchEvent(new Event('change', {bubbles: true})); e.blur();")

    def get_attribute(self, name):
        return self._call("const e = arguments[0], n = arguments[1], v = e[n];"
                          "if (typeof v === 'boolean') return v ? 'true' : null;"
                          "if (v !== undefined && v !== null && typeof v !== 'object' && typeof v !== 'function')"
                          " return String(v);"
                          "return e.getAttribute(n);", name)

    def is_displayed(self):
        return self._call("const e = arguments[0];"
                          "return e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'")

    @property
    def text(self):
        return self._call("return arguments[0].innerText.trim()")

    def find_elements(self, by, value):
        return self.driver._find(by, value, self)

    def find_element(self, by, value):
        return self.driver._first(by, value, self)


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return self.driver.execute_script("return document.activeElement")

    def new_window(self, kind="tab"):
        created = self.driver.command("browsingContext.create", {"type": kind})
        self.driver.context = created["context"]

    def window(self, handle):
        self.driver.command("browsingContext.activate", {"context": handle})
        self.driver.context = handle


class Firefox:
    def __init__(self, profile, size=(480, 800), touch=False, languages=None):
        os.makedirs(profile, exist_ok=True)
        prefs = dict(PREFS)
        if languages:
            prefs["intl.accept_languages"] = ",".join(languages)
        if touch:
            prefs["ui.primaryPointerCapabilities"] = COARSE_POINTER
            prefs["ui.allPointerCapabilities"] = COARSE_POINTER
            prefs["dom.w3c_touch_events.enabled"] = 1
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in prefs.items():
                f.write(f"user_pref({_js(name)}, {_js(value)});\n")
        binary = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")
        self.log = open(os.path.join(profile, "firefox.log"), "w+b")
        self.process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port", "0",
             "--width", str(size[0]), "--height", str(size[1]), "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        address = self._address()
        self.socket = websocket.create_connection(address + "/session", timeout=120, suppress_origin=True)
        self.next_id = 0
        self.lock = threading.Lock()
        self.script_timeout = 30
        self.command("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        # The window Firefox starts with never has the focus when headless:
        # its fields take keys, but no focus event fires and no key presses
        # a button. A window opened over BiDi has it.
        first = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        self.context = self.command("browsingContext.create", {"type": "window"})["context"]
        self.command("browsingContext.close", {"context": first})
        self.set_viewport(*size)
        self.switch_to = SwitchTo(self)

    def _address(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            self.log.seek(0)
            found = re.search(rb"WebDriver BiDi listening on (ws://[0-9.:\[\]a-z]+)", self.log.read())
            if found:
                return found.group(1).decode()
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.log.seek(0)
        raise WebDriverException("Firefox did not start its WebDriver BiDi: " + self.log.read().decode(errors="replace"))

    def command(self, method, params):
        with self.lock:
            self.next_id += 1
            sent = self.next_id
            self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
            while True:
                message = json.loads(self.socket.recv())
                if message.get("id") != sent:
                    continue  # an event
                if message.get("type") == "error":
                    raise WebDriverException(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]

    # Values to and from the page.
    def _local(self, value):
        if isinstance(value, Element):
            return {"sharedId": value.shared_id}
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._local(v) for v in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[k, self._local(v)] for k, v in value.items()]}
        raise TypeError(f"cannot send {value!r}")

    def _remote(self, value):
        kind = value["type"]
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return value["value"]
        if kind == "number":
            number = value["value"]
            if isinstance(number, str):
                return {"NaN": float("nan"), "-0": 0.0, "Infinity": float("inf"),
                        "-Infinity": float("-inf")}[number]
            return number
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self._remote(v) for v in value.get("value", [])]
        if kind == "object":
            return {(k if isinstance(k, str) else self._remote(k)): self._remote(v) for k, v in value.get("value", [])}
        if kind == "node":
            return Element(self, value["sharedId"])
        return None

    def _call(self, declaration, args):
        result = self.command("script.callFunction", {
            "functionDeclaration": declaration, "awaitPromise": True,
            "arguments": [self._local(a) for a in args], "target": {"context": self.context},
            "serializationOptions": {"maxObjectDepth": 20, "maxDomDepth": 0}, "userActivation": True})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavascriptException(details.get("text") or json.dumps(details.get("exception")))
        return self._remote(result["result"])

    def execute_script(self, script, *args):
        return self._call("function() {\n" + script + "\n}", args)

    def execute_async_script(self, script, *args):
        return self._call(
            "function(...args) { return new Promise((resolve, reject) => {"
            " const timer = setTimeout(() => reject(new Error('script timeout')), " + str(self.script_timeout * 1000)
            + "); (function() {\n" + script + "\n}).apply(this, [...args, (v) => { clearTimeout(timer); resolve(v); }]);"
            " }); }", args)

    def set_script_timeout(self, seconds):
        self.script_timeout = seconds

    # Navigation and windows.
    def get(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def refresh(self):
        self.command("browsingContext.reload", {"context": self.context, "wait": "complete"})

    @property
    def title(self):
        return self.execute_script("return document.title")

    @property
    def current_window_handle(self):
        return self.context

    def set_viewport(self, width, height):
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height}})

    def quit(self):
        # Closing the browser ends the session too; ending the session
        # first would leave the browser running.
        try:
            self.command("browser.close", {})
        except Exception:  # noqa: BLE001 - the browser may be gone already
            pass
        try:
            self.socket.close()
        except Exception:  # noqa: BLE001
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()

    # Elements.
    def _find(self, by, value, within=None):
        selector = {By.ID: lambda v: f'[id="{v}"]', By.CSS_SELECTOR: lambda v: v, By.TAG_NAME: lambda v: v}[by](value)
        return self.execute_script("return [...(arguments[0] || document).querySelectorAll(arguments[1])]",
                                   within, selector)

    def _first(self, by, value, within=None):
        found = self._find(by, value, within)
        if not found:
            raise NoSuchElementException(f"no element {by} {value!r}")
        return found[0]

    def find_element(self, by, value):
        return self._first(by, value)

    def find_elements(self, by, value):
        return self._find(by, value)

    # Input.
    def scroll_into_view(self, element):
        self.execute_script("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})", element)

    def pointer(self, element, kind):
        """A press in the middle of element: a mouse's click or a finger's tap."""
        origin = {"type": "element", "element": {"sharedId": element.shared_id}}
        self.command("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": kind, "parameters": {"pointerType": kind},
            "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": origin},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})
        self.command("input.releaseActions", {"context": self.context})

    def keys(self, text):
        modifiers = {"\ue008", "\ue009", "\ue00a", "\ue03d"}
        held, actions = [], []
        for key in text:
            if key in modifiers:
                held.append(key)
                actions.append({"type": "keyDown", "value": key})
            else:
                actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        actions += [{"type": "keyUp", "value": key} for key in reversed(held)]
        self.command("input.performActions", {"context": self.context,
                                              "actions": [{"type": "key", "id": "keyboard", "actions": actions}]})


def browser(profile, size=(480, 800), touch=False, languages=None):
    return Firefox(profile, size, touch, languages)
