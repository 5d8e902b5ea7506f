# SPDX-License-Identifier: MIT
"""`quillon capture region`: two clicks on the overlay capture exactly the
pixels of a known window; the arrow keys and Enter fine-tune; Z shows the
magnifier; Esc cancels without writing anything."""
import os

from capture_support import (crop, fail, finish, pixel_difference, screen_is_black,
                             start_fixture, start_region_capture, wait_for_overlay)
from xsession import XSession


with XSession(width=1024, height=768) as s:
    ids = start_fixture(s, "a:40,30,300,200", "b:600,400,200,150")
    window = os.path.join(s.tmp, "a.png")
    s.screenshot(window, ids["a"][0])

    # Two clicks: the first at the window's top left, the second just past its
    # bottom right (right and bottom are exclusive).
    out = os.path.join(s.tmp, "r.png")
    proc = start_region_capture(s, out)
    wait_for_overlay(s)
    s.xdotool("mousemove", 40, 30)
    s.xdotool("click", 1)
    s.xdotool("mousemove", 340, 230)
    s.xdotool("click", 1)
    if finish(proc) != 0:
        fail("region capture failed: " + proc.stderr.read().decode())
    if pixel_difference(s, out, window) != 0:
        fail("the region differs from the window's pixels")

    # Enter fixes the corners; the arrow keys move the pointer one pixel each.
    root = os.path.join(s.tmp, "root.png")
    s.screenshot(root)
    expected = os.path.join(s.tmp, "expected.png")
    crop(s, root, (599, 399, 702, 451), expected)
    out = os.path.join(s.tmp, "keys.png")
    proc = start_region_capture(s, out)
    wait_for_overlay(s)
    s.xdotool("mousemove", 600, 400)
    s.xdotool("key", "Left", "Up", "Return")
    s.xdotool("mousemove", 700, 450)
    s.xdotool("key", "Right", "Right", "Down", "Down", "Up", "Return")
    if finish(proc) != 0:
        fail("keyboard capture failed: " + proc.stderr.read().decode())
    if pixel_difference(s, out, expected) != 0:
        fail("the keyboard selection differs from the screen rectangle")

    # Z shows the magnifier: its black frame surrounds the pointer (over the
    # pattern window, where no row is black).
    out = os.path.join(s.tmp, "never.png")
    proc = start_region_capture(s, out)
    overlay = wait_for_overlay(s)
    s.xdotool("mousemove", 200, 130)
    frame_edge = (140, 70, 260, 71)
    s.xdotool("key", "z")
    s.wait_for(lambda: screen_is_black(s, frame_edge), "the magnifier frame after Z")
    s.xdotool("key", "z")
    s.wait_for(lambda: not screen_is_black(s, frame_edge),
               "the magnifier to go away after a second Z")

    # Esc cancels: nothing is written and the status says so.
    s.xdotool("key", "Escape")
    if finish(proc) == 0 or os.path.exists(out):
        fail("Esc did not cancel")
print("ok")
