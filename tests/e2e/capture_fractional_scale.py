# SPDX-License-Identifier: MIT
"""The toolkit scaled by a fraction (QT_SCALE_FACTOR 1.25, 1.5 and 2 on an
Xvfb of 1920 x 1080): regions whose corners fall on odd device pixels, where a
logical pixel is not a whole number of device pixels, are saved exactly as
the root window shows them, with two clicks, with Enter and with a drag."""
import os
import subprocess

from capture_support import (QUILLON, LineReader, expect_corners_cut, fail, start_fixture,
                             steady_screenshot, wait_for_overlay)
from xsession import XSession

with XSession(width=1920, height=1080) as s:
    start_fixture(s, "pattern:0,0,1920,1080")
    s.xdotool("mousemove", 1919, 1079)
    root = os.path.join(s.tmp, "root.png")
    steady_screenshot(s, root)
    corners = [((301, 201), (1001, 603)), ((1777, 999), (3, 5)), ((11, 1073), (1917, 7))]
    for factor in ("1.25", "1.5", "2"):
        env = dict(s.env, QT_SCALE_FACTOR=factor, QUILLON_DEBUG="1")
        for first, second in corners:
            for how in ("clicks", "Return", "drag"):
                what = f"QT_SCALE_FACTOR {factor}, {first} to {second} by {how}"
                out = os.path.join(s.tmp, "region.png")
                if os.path.exists(out):
                    os.remove(out)
                s.xdotool("mousemove", 1919, 1079)
                proc = subprocess.Popen([QUILLON, "capture", "region", "--delay", "0", "-o", out],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                s.procs.append(proc)
                lines = LineReader(proc.stderr)
                wait_for_overlay(s)
                fix = {"clicks": ("click", 1), "Return": ("key", "Return"), "drag": ("mousedown", 1)}
                s.xdotool("mousemove", *first, *fix[how])
                # The program reads a corner where the pointer is: it must
                # have taken the first before the pointer goes on.
                corner = lines.wait_for(lambda line: "first corner at" in line, "the first corner")
                if not corner.endswith(f" {first[0]},{first[1]}"):
                    fail(f"{what}: {corner}")
                if how == "drag":
                    s.xdotool("mousemove", (first[0] + second[0]) // 2, (first[1] + second[1]) // 2)
                    s.xdotool("mousemove", *second, "mouseup", 1)
                else:
                    s.xdotool("mousemove", *second, *fix[how])
                expect_corners_cut(s, proc, out, root, first, second, what)
print("ok")
