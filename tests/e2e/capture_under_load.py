# SPDX-License-Identifier: MIT
"""Window picking under load, from the program's window with its hot key:
every core busy, two monitors and a window manager; 50 window captures in a
row each save exactly the picked window (never the whole screen)."""
import os
import subprocess

from capture_support import (HARNESS, LineReader, cut, fail, frame_of, read_bmp24, read_lines_until,
                             read_ppm, start_fixture, steady_screenshot, write_profile)
from xsession import XSession

CAPTURES = 50

with XSession(heads=[(1920, 1080), (1920, 1080)], window_manager=True, tray=True) as s:
    shots = os.path.join(s.tmp, "shots")
    os.makedirs(shots)
    write_profile(s, "[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=1\n"
                     "Clipboard=0\n[Disk]\nFilename=" + os.path.join(shots, "w1.bmp") + "\n")
    # A frameless window on the first monitor, a framed one on the second.
    plain = start_fixture(s, "plain:0,0,300,200")["plain"][0]
    s.xdotool("windowmove", "--sync", plain, 400, 300)
    framed = start_fixture(s, "framed:0,0,320,240")["framed"][0]
    s.xdotool("windowmove", "--sync", framed, 2500, 500)
    targets = [((450, 350), (400, 300, 700, 500)),
               ((2600, 600), frame_of(s, framed)[0])]
    s.env["QUILLON_DEBUG"] = "1"
    harness = s.start([HARNESS], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    read_lines_until(harness, "ready")
    debug = LineReader(harness.stderr)
    s.xdotool("mousemove", 10, 1070)
    root_file = os.path.join(s.tmp, "root.ppm")
    steady_screenshot(s, root_file)
    root = read_ppm(root_file)

    load = s.start(["stress-ng", "--cpu", str(len(os.sched_getaffinity(0))), "--timeout", "300s",
                    "--quiet"])
    whole_screen = 0
    for n in range(1, CAPTURES + 1):
        point, rect = targets[n % 2]
        s.xdotool("key", "--delay", 0, "ctrl+alt+w")
        debug.wait_for(lambda line: line == "quillon: overlay painted", "the overlay")
        s.xdotool("mousemove", point[0] - 1, point[1], "mousemove", point[0], point[1],
                  "click", "--delay", 0, 1)
        shot = os.path.join(shots, f"w{n}.bmp")
        # Written under another name and renamed: there means complete.
        s.wait_for(lambda: os.path.exists(shot), f"capture {n} saved", timeout=30, interval=0.005)
        saved = read_bmp24(shot)
        if saved[:2] == (s.width, s.height):
            whole_screen += 1
        if saved != cut(root, rect):
            fail(f"capture {n}: saved {saved[:2]}, not exactly the window at {rect} "
                 f"({whole_screen} whole-screen pictures so far)")
    load.terminate()
print("ok")
