# SPDX-License-Identifier: MIT
"""The window picker under a window manager: pointing at a title bar captures
the whole framed window, pointing into it the program window's control."""
import os
import subprocess

from capture_support import (QUILLON, crop, fail, finish, frame_of, pixel_difference,
                             size_of, start_fixture, steady_screenshot, wait_for_overlay)
from xsession import XSession

with XSession(width=1024, height=768, window_manager=True) as s:
    ids = start_fixture(s, "framed:0,0,360,240:30,150,120,40")
    window, button = ids["framed"]
    s.xdotool("windowmove", "--sync", window, 200, 150)
    # The window manager puts the frame around the moved window on its own time.
    seen = []

    def frame_stays():
        seen.append(frame_of(s, window))
        return len(seen) > 1 and seen[-1] == seen[-2] and seen[-1][1] > 0

    s.wait_for(frame_stays, "the window manager's frame")
    frame, title = seen[-1]
    if title <= 0:
        fail("the window manager drew no title bar")
    root = os.path.join(s.tmp, "root.png")
    s.xdotool("mousemove", 900, 700)
    steady_screenshot(s, root)
    expected = os.path.join(s.tmp, "frame.png")
    crop(s, root, frame, expected)
    button_expected = os.path.join(s.tmp, "button.png")
    s.screenshot(button_expected, button)

    for name, point, want in (("title bar", (frame[0] + 60, frame[1] + title // 2), expected),
                              ("button", None, button_expected)):
        out = os.path.join(s.tmp, name.replace(" ", "_") + ".png")
        proc = s.start([QUILLON, "capture", "window", "--delay", "0", "-o", out],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wait_for_overlay(s)
        if point is None:
            point = (frame[0] + 40, frame[1] + title + 160)  # inside the button
        s.xdotool("mousemove", point[0] - 1, point[1])
        s.xdotool("mousemove", point[0], point[1])
        s.xdotool("click", 1)
        if finish(proc) != 0:
            fail(f"capturing the {name} failed: " + proc.stderr.read().decode())
        if pixel_difference(s, out, want) != 0:
            fail(f"pointing at the {name} did not capture the expected rectangle: "
                 f"{size_of(s, out)} against {size_of(s, want)}, frame {frame}")
print("ok")
