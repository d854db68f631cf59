"""Debian's Chromium, headless, under WebDriver, in a profile of its own,
with its user's languages where given."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def browser(profile, size="480,800", languages=None):
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
    # Without the background-networking flags Chromium keeps calling out to
    # hosts a closed network refuses.
    for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--window-size={size}", f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    if languages:
        # The interface's language, and the list navigator.languages gives.
        options.add_argument(f"--lang={languages[0]}")
        options.add_experimental_option("prefs", {"intl.accept_languages": ",".join(languages)})
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root otherwise
    return webdriver.Chrome(service=Service(os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")),
                            options=options)
