#!/usr/bin/python3
"""A picture of the touch layout as a 360x740 phone shows it, after one
calculation: docs/touch.png is made by it (scripts/touch-screenshot).

    touch_screenshot.py SITE-DIR OUT.png
"""
import base64
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from chromium import browser  # noqa: E402
from webpage import Server, emulate_phone, open_page, tap  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

site, out = sys.argv[1:3]
server = Server(site)
with tempfile.TemporaryDirectory() as profile:
    driver = browser(profile)
    try:
        emulate_phone(driver, 360, 740)
        open_page(driver, server.url)
        tap(driver, driver.find_element(By.ID, "SPLDecay"))
        driver.find_element(By.ID, "Text3").send_keys("98")
        driver.find_element(By.ID, "Text4").send_keys("16" + Keys.ENTER)
        driver.execute_script("document.activeElement.blur(); scrollTo(0, 0)")
        # A phone's scroll bar shows only while it scrolls.
        driver.execute_cdp_cmd("Emulation.setScrollbarsHidden", {"hidden": True})
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        with open(out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
    finally:
        driver.quit()
server.stop()
