#!/usr/bin/python3
"""A picture of the page: the touch layout as a 360x740 phone shows it,
after one calculation (docs/touch.png, scripts/touch-screenshot); or with
--desktop, the desktop window in a browser 500 px wide, after the worked
example. With --languages, in a browser whose user reads those (zh-TW: the
pictures in Taiwan's form).

    touch_screenshot.py SITE-DIR OUT.png [--desktop] [--languages TAG,TAG...]
"""
import argparse
import base64
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from chromium import browser  # noqa: E402
from webpage import Server, emulate_phone, open_page, tap, worked_example  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

arguments = argparse.ArgumentParser()
arguments.add_argument("site")
arguments.add_argument("out")
arguments.add_argument("--desktop", action="store_true")
arguments.add_argument("--languages", type=lambda tags: tags.split(","))
options = arguments.parse_args()
server = Server(options.site)
with tempfile.TemporaryDirectory() as profile:
    driver = browser(profile, languages=options.languages)
    try:
        if options.desktop:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 500, "height": 600, "deviceScaleFactor": 1, "mobile": False})
            open_page(driver, server.url)
            worked_example(driver)
            # The window alone, without the margin round it.
            box = driver.execute_script("const r = Form1.getBoundingClientRect();"
                                        "return {x: r.x, y: r.y, width: r.width, height: r.height, scale: 1}")
            shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": box})
        else:
            emulate_phone(driver, 360, 740)
            open_page(driver, server.url)
            tap(driver, driver.find_element(By.ID, "SPLDecay"))
            driver.find_element(By.ID, "Text3").send_keys("98")
            driver.find_element(By.ID, "Text4").send_keys("16" + Keys.ENTER)
            driver.execute_script("document.activeElement.blur(); scrollTo(0, 0)")
            # A phone's scroll bar shows only while it scrolls.
            driver.execute_cdp_cmd("Emulation.setScrollbarsHidden", {"hidden": True})
            shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        with open(options.out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
    finally:
        driver.quit()
server.stop()
