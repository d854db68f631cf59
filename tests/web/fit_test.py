#!/usr/bin/python3
"""The desktop layout fitted to the browser's viewport, in one browser
engine (tests/support/engines.py): at 1024x800, 800x600 and 500x900, on a
first visit and after the viewport is resized to it, the whole window is
drawn inside the viewport with nothing to scroll, and takes at least 80 %
of its width or its height; it calculates there, and the menus under the
last headings stay inside it. The window is
measured where it is drawn, by the engine's hit testing, not by its boxes'
sizes: WebKit measures a zoomed box unzoomed.

    fit_test.py SITE-DIR
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from engines import ENGINE, browser, set_viewport  # noqa: E402
from webpage import Server, open_page, wait, worked_example  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

SITE = sys.argv[1]
SIZES = [(1024, 800), (800, 600), (500, 900)]

# The window's drawn extent: the viewport hit-tested every 16 px, then
# each edge found to the pixel along the middle of what was hit. Gives
# the first and last column and row where the window is drawn.
DRAWN = """
const form = document.getElementById('Form1'), w = innerWidth, h = innerHeight;
const hit = (x, y) => { const e = document.elementFromPoint(x, y); return !!e && form.contains(e); };
let left = w, right = -1, top = h, bottom = -1;
for (let y = 0; y < h; y += 16) {
  for (let x = 0; x < w; x += 16) {
    if (hit(x, y)) {
      left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
}
if (right >= 0) {
  const x = Math.round((left + right) / 2), y = Math.round((top + bottom) / 2);
  while (left > 0 && hit(left - 1, y)) left--;
  while (right < w - 1 && hit(right + 1, y)) right++;
  while (top > 0 && hit(x, top - 1)) top--;
  while (bottom < h - 1 && hit(x, bottom + 1)) bottom++;
}
const s = document.scrollingElement;
return {zoom: form.style.zoom, left, right, top, bottom, width: w, height: h,
        scrollWidth: s.scrollWidth, scrollHeight: s.scrollHeight};
"""



def fits(driver, what, width, height):
    # A resize is answered at the next frame.
    wait(lambda: driver.execute_script("return innerWidth === arguments[0] && innerHeight === arguments[1]",
                                       width, height), f"{what}: the viewport at {width}x{height}")
    driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]))")
    seen = driver.execute_script(DRAWN)
    drawn_width, drawn_height = seen["right"] - seen["left"] + 1, seen["bottom"] - seen["top"] + 1
    print(f"{what}: zoom {seen['zoom']}, the window drawn {drawn_width}x{drawn_height} at "
          f"({seen['left']}, {seen['top']}) in a {seen['width']}x{seen['height']} viewport, "
          f"the page {seen['scrollWidth']}x{seen['scrollHeight']}", flush=True)
    check(f"{what}: the viewport", [seen["width"], seen["height"]], [width, height])
    check(f"{what}: nothing to scroll", [seen["scrollWidth"] <= width, seen["scrollHeight"] <= height], [True, True])
    check(f"{what}: the window drawn inside the viewport",
          [seen["left"] > 0, seen["top"] > 0, seen["right"] < width - 1, seen["bottom"] < height - 1],
          [True, True, True, True])
    check(f"{what}: the window takes 80 % of the width or the height",
          drawn_width >= 0.8 * width or drawn_height >= 0.8 * height, True)
    check(f"{what}: calculates", worked_example(driver), "107dB")
    # The menus under the last headings are moved left to stay inside the
    # window: by what they stick out, at the scale they are measured at.
    for heading in ("OM", "sm"):
        driver.find_element(By.ID, heading).click()
        check(f"{what}: the menu under {heading} inside the window", driver.execute_script(
            "const m = document.getElementById(arguments[0]).nextElementSibling.getBoundingClientRect(),"
            " f = document.getElementById('Form1').getBoundingClientRect();"
            "return [m.width > 0, m.left >= f.left - 0.5, m.right <= f.right + 0.5]", heading), [True, True, True])
        driver.find_element(By.ID, heading).click()


def main():
    print(f"in {ENGINE}")
    with tempfile.TemporaryDirectory() as temp:
        server = Server(SITE)
        for width, height in SIZES:
            driver = browser(os.path.join(temp, f"{width}x{height}"), (width, height))
            try:
                driver.set_script_timeout(30)
                open_page(driver, server.url)
                fits(driver, f"{width}x{height}, a first visit", width, height)
                # The same window, resized from each of the other sizes.
                for other_width, other_height in SIZES:
                    if (other_width, other_height) == (width, height):
                        continue
                    set_viewport(driver, other_width, other_height)
                    wait(lambda: driver.execute_script("return innerWidth === arguments[0]", other_width),
                         "the viewport resized")
                    set_viewport(driver, width, height)
                    fits(driver, f"{width}x{height}, from {other_width}x{other_height}", width, height)
            finally:
                driver.quit()
    print(f"fit: {len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
