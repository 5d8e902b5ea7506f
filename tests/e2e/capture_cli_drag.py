# SPDX-License-Identifier: MIT
"""`quillon capture region` by dragging: press at a window's top left, drag
and release just past its bottom right saves exactly the window's pixels,
the selection's size standing beside the band while it is dragged; a release
within 3 pixels of the press keeps the two clicks."""
import os

from capture_support import (crop, fail, finish, pixel_difference, size_of, start_fixture,
                             start_region_capture, wait_for_overlay)
from xsession import XSession


with XSession(width=1024, height=768) as s:
    ids = start_fixture(s, "a:40,60,300,200", "b:600,400,200,150")
    window = os.path.join(s.tmp, "a.png")
    s.screenshot(window, ids["a"][0])
    root = os.path.join(s.tmp, "root.png")
    s.screenshot(root)

    # Press, drag in steps, release: the rectangle from the press to the release.
    out = os.path.join(s.tmp, "dragged.png")
    proc = start_region_capture(s, out)
    wait_for_overlay(s)
    s.xdotool("mousemove", 40, 60)
    s.xdotool("mousedown", 1)
    for i in range(1, 11):
        s.xdotool("mousemove", 40 + 30 * i, 60 + 20 * i)
    # The size stands above the band's top-left corner: the frozen screen
    # there is covered by the label.
    frozen_above = os.path.join(s.tmp, "frozen-above.png")
    crop(s, root, (40, 30, 110, 56), frozen_above)

    def size_shown():
        during = os.path.join(s.tmp, "during.png")
        s.screenshot(during)
        above = os.path.join(s.tmp, "above.png")
        crop(s, during, (40, 30, 110, 56), above)
        return pixel_difference(s, above, frozen_above) not in (0, None)

    s.wait_for(size_shown, "the size beside the band while dragging")
    s.xdotool("mouseup", 1)
    if finish(proc) != 0:
        fail("the dragged capture failed: " + proc.stderr.read().decode())
    if pixel_difference(s, out, window) != 0:
        fail("the dragged region differs from the window's pixels")

    # A release within 3 pixels of the press is a click: move on and click.
    out = os.path.join(s.tmp, "clicked.png")
    proc = start_region_capture(s, out)
    wait_for_overlay(s)
    s.xdotool("mousemove", 600, 400)
    s.xdotool("mousedown", 1)
    s.xdotool("mousemove", 602, 402)
    s.xdotool("mouseup", 1)
    s.xdotool("mousemove", 800, 550)
    s.xdotool("click", 1)
    if finish(proc) != 0:
        fail("the click after a short press failed: " + proc.stderr.read().decode())
    if size_of(s, out) == (2, 2):
        fail("a release next to the press ended the selection")
    expected = os.path.join(s.tmp, "b.png")
    crop(s, root, (600, 400, 800, 550), expected)
    if pixel_difference(s, out, expected) != 0:
        fail("the click, move, click after a short press differs from the screen rectangle")
print("ok")
