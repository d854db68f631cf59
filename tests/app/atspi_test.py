#!/usr/bin/python3
"""The real program as a screen reader meets it: through AT-SPI, on a
private session bus. Fields, results and message boxes must be announced
by what the user reads beside them, in the form of Chinese the window
speaks (KELVANE_TEST_FORM; every text written in Simplified here is
looked up in the tables' forms). Run by atspi.sh.

    atspi_test.py PROGRAM VERSION
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
import window_cases  # noqa: E402

# A text written here in Simplified, as the window speaks it.
t = window_cases.in_form


def wait_for(probe, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        # An object the probe walks over may go as it looks (a box that
        # closes): that is a look that found nothing yet.
        try:
            found = probe()
        except GLib.GError as error:
            if "No such object path" not in str(error):
                raise
            found = None
        if found:
            return found
        time.sleep(0.05)
    sys.exit(f"timed out waiting for {what}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for n in descendants(node):
        if n.getRoleName() == role and (name is None or n.name == name):
            return n
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def visible_panel(frame):
    return wait_for(lambda: next((n for n in descendants(frame) if n.getRoleName() == "panel" and n.name
                                  and showing(n)), None), "a visible panel")


def controls(panel, role):
    return [c for c in panel if c.getRoleName() == role]


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def choose(frame, command):
    press(find(frame, "menu item", command))


def calculate(panel, texts):
    for field, text in zip(controls(panel, "text"), texts):
        field.queryEditableText().setTextContents(text)
    press(find(panel, "push button"))


def wait_for_description(label, expected):
    try:
        wait_for(lambda: label.description == expected, f"'{label.name}' to describe '{expected}'", 5)
    except SystemExit:
        check(f"description of '{label.name}'", label.description, expected)


def main():
    program, version = sys.argv[1:3]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def on_the_bus():
            if process.poll() is not None:
                sys.exit(f"the program ended with status {process.returncode} before it was seen")
            return next((a for a in desktop if a is not None and a.name == "Kelvane"), None)
        app = wait_for(on_the_bus, "the program on the accessibility bus")
        frame = wait_for(lambda: find(app, "frame", "Kelvane V" + version), "the window")

        # Each field by its caption; each result by its caption, its value
        # in the description.
        panel = visible_panel(frame)
        check("panel", panel.name, t("最大声压级"))
        check("fields of 最大声压级", [f.name for f in controls(panel, "text")],
              [t("扬声器灵敏度（dB）："), t("扬声器额定功率(W)：")])
        calculate(panel, ["87", "100"])
        result = [l for l in controls(panel, "label") if l.name == t("最大声压级：")][-1]
        wait_for_description(result, "107dB")

        choose(frame, t("电平值换算"))
        panel = wait_for(lambda: (lambda p: p if p.name == t("分贝（dB）") else None)(visible_panel(frame)),
                         "the level panel")
        check("fields of 分贝（dB）", [f.name for f in controls(panel, "text")], [t("请输入电压值（V)：")])
        calculate(panel, ["1"])
        results = [l for l in controls(panel, "label") if l.getState().contains(pyatspi.STATE_FOCUSABLE)]
        check("results of 分贝（dB）", [l.name for l in results], [t("电平值 dBu"), t("电平值 dBV"), t("电平值 dBm")])
        for label, expected in zip(results, ["2.2dBu", "0dBV", "2.2dBm"]):
            wait_for_description(label, expected)

        choose(frame, t("声压级衰减"))
        panel = wait_for(lambda: (lambda p: p if p.name == t("声压级衰减") else None)(visible_panel(frame)),
                         "the decay panel")
        check("fields of 声压级衰减", [f.name for f in controls(panel, "text")], [t("扬声器声压级（dB）："), t("距离(m)：")])
        calculate(panel, ["90", "12.75"])
        level = wait_for(lambda: next((l for l in controls(panel, "label") if l.name == t("衰减后声压级：")
                                       and l.getState().contains(pyatspi.STATE_FOCUSABLE)), None), "the decay result")
        wait_for_description(level, "67.9dB")
        echo = wait_for(lambda: next((l for l in controls(panel, "label") if l.name.endswith(t("米")) and showing(l)),
                                     None), "the distance echo")
        check("distance echo", echo.name, t("12.75米"))
        # Too long to show whole on all its lines: the description carries
        # all of it.
        long_distance = "1" + "0" * 300
        calculate(panel, ["90", long_distance])
        wait_for_description(echo, t(long_distance + "米"))
        check("cut echo shows an ellipsis", "…" in echo.name, True)

        # A refusal: the box's text is read.
        calculate(panel, ["", ""])
        alert = wait_for(lambda: next((w for w in app if w is not None and w.getRoleName() == "alert"), None),
                         "the message box")
        check("message box title", alert.name, "Kelvane")
        texts = [l.name for l in descendants(alert) if l.getRoleName() == "label" and l.name]
        check("message box text", texts, [t(next(c.refuses for c in window_cases.cases()
                                               if c.panel.command == "SPLDecay" and c.refuses and not any(c.texts)))])
        press(find(alert, "push button", t("确定")))
        wait_for(lambda: not any(w is not None and w.getRoleName() == "alert" for w in app), "the box to close")
    finally:
        process.terminate()
        process.wait(5)

    if failures:
        sys.exit(1)
    print("every control is announced as it reads")


main()
