# SPDX-License-Identifier: MIT
"""Monitors of different sizes side by side (Xephyr with Xinerama heads of
2560 x 1440 and 1280 x 1024) under openbox: a region across the seam, chosen
from either head to the other with clicks and with a drag, is saved exactly
as the root window shows it; below the smaller head lies no monitor, and a
corner there stays where it was put.

Each overlay opens with the pointer on the larger head: when the cursor's hot
spot changes (the desktop's cursor giving way to the overlay's) while the
pointer is on the smaller head, Xephyr keeps it within x 1279 afterwards."""
import os

from capture_support import (expect_corners_cut, start_fixture, start_region_capture,
                             steady_screenshot, wait_for_overlay)
from xsession import XSession


with XSession(heads=[(2560, 1440), (1280, 1024)], window_manager=True) as s:
    across = start_fixture(s, "across:0,0,700,500")["across"][0]
    s.xdotool("windowmove", "--sync", across, 2200, 300)  # over the seam at x 2560
    s.xdotool("mousemove", 10, 1430)
    root = os.path.join(s.tmp, "root.png")
    steady_screenshot(s, root)
    cases = [
        ("from the larger head to the smaller", (2499, 553), (2701, 351)),
        ("from the larger head to below the smaller", (2401, 1201), (2651, 1301)),
        ("from the smaller head to the larger", (2701, 351), (2499, 553)),
        ("from the smaller head to low on the larger", (2651, 1001), (2401, 1201)),
    ]
    for what, first, second in cases:
        for how in ("clicks", "drag"):
            out = os.path.join(s.tmp, "region.png")
            if os.path.exists(out):
                os.remove(out)
            s.xdotool("mousemove", 10, 1430)  # where the root was shot
            proc = start_region_capture(s, out)
            wait_for_overlay(s)
            if how == "clicks":
                s.xdotool("mousemove", *first, "click", 1)
                s.xdotool("mousemove", *second, "click", 1)
            else:
                s.xdotool("mousemove", *first, "mousedown", 1)
                s.xdotool("mousemove", (first[0] + second[0]) // 2, (first[1] + second[1]) // 2)
                s.xdotool("mousemove", *second, "mouseup", 1)
            expect_corners_cut(s, proc, out, root, first, second, f"{what} ({how})")
print("ok")
