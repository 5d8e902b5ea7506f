# SPDX-License-Identifier: MIT
"""`quillon capture window`: with the pointer on a button inside a window the
button alone is captured; elsewhere in the window, the whole window."""
import os
import subprocess

from capture_support import QUILLON, fail, finish, pixel_difference, start_fixture, wait_for_overlay
from xsession import XSession

with XSession(width=1024, height=768) as s:
    ids = start_fixture(s, "back:0,0,1024,700", "dialog:300,200,400,300:40,220,120,50")
    dialog_id, button_id = ids["dialog"]
    for name, target, point in (("button", button_id, (380, 440)),
                                ("dialog", dialog_id, (650, 260))):
        expected = os.path.join(s.tmp, name + "-expected.png")
        s.screenshot(expected, target)
        out = os.path.join(s.tmp, name + ".png")
        proc = s.start([QUILLON, "capture", "window", "--delay", "0", "-o", out],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wait_for_overlay(s)
        s.xdotool("mousemove", point[0] - 1, point[1])
        s.xdotool("mousemove", point[0], point[1])
        s.xdotool("click", 1)
        if finish(proc) != 0:
            fail(f"window capture of the {name} failed: " + proc.stderr.read().decode())
        if pixel_difference(s, out, expected) != 0:
            fail(f"the capture differs from the {name}'s pixels")
print("ok")
