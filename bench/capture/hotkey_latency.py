#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Hot key to the overlay's first paint for a region (Ctrl+Alt+R) and for a
window (Ctrl+Alt+W, which reads the window tree first), and hot key to the
saved PNG of the full screen (Ctrl+Alt+S), with "Wait" 0, on a private X server:
one Xvfb screen, or several monitors side by side (a Xephyr with one Xinerama
head each) under openbox. The window is the capture window harness of the
tests; the desktop shows the benchmark screenshot, so the saved file has real
content. With "effects" the pipeline resizes to 50 %, sharpens and draws the shadow
first (a caption cannot be on: every capture drops the last one). Run it under
`taskset -c 0-7` for the figures on 8 cores. Prints medians in ms.

Usage: hotkey_latency.py BUILD_DIR [runs] [WIDTHxHEIGHT[,WIDTHxHEIGHT...]] [effects]
  e.g. hotkey_latency.py build 20 1920x1080,1920x1080   (two monitors, 3840 x 1080)
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from capture_support import timed_lines, wait_timed_line  # noqa: E402
from xsession import XSession  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
monitors = [tuple(int(v) for v in m.split("x"))
            for m in (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split(",")]
effects = len(sys.argv) > 4 and sys.argv[4] == "effects"
harness = os.path.join(build, "tests", "shell", "capture", "capture_window_harness")
codec_run = os.path.join(build, "bench", "codecs", "codec_run")


several = len(monitors) > 1
with XSession(width=monitors[0][0], height=monitors[0][1], tray=True, window_manager=several,
              heads=monitors if several else None) as s:
    width, height = s.width, s.height
    shots = os.path.join(s.tmp, "shots")
    os.makedirs(shots)
    desktop = os.path.join(s.tmp, "desktop.ppm")
    s.run([codec_run, "picture", desktop, "screenshot"])
    # display exits 1 after setting the root window's picture.
    s.run(["display", "-window", "root", "-resize", f"{width}x{height}!", desktop], check=False)
    folder = os.path.join(s.env["XDG_CONFIG_HOME"], "Quillon")
    os.makedirs(folder)
    with open(os.path.join(folder, "Quillon.conf"), "w") as f:
        f.write("[Settings]\nWait=0\nStartTray=1\n")
        if effects:
            f.write("Resize=1\nSharpen=1\nShadow=1\n[Resize]\nType=0\nPercent=50\n")
        f.write("[Auto]\nRestore=0\n[Send]\nDisk=1\nClipboard=0\n[Disk]\nFilename="
                + os.path.join(shots, "b1.png") + "\n")
    s.env["QUILLON_DEBUG"] = "1"
    proc = s.start([harness], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = timed_lines(proc.stdout), timed_lines(proc.stderr)
    wait_timed_line(out, "ready")
    overlay = {"ctrl+alt+r": [], "ctrl+alt+w": []}
    saved = []
    n = 1
    for _ in range(runs):
        target = os.path.join(shots, f"b{n}.png")
        start = time.monotonic()
        s.xdotool("key", "ctrl+alt+s")
        while not os.path.exists(target):
            time.sleep(0.001)
        saved.append((time.monotonic() - start) * 1000)
        size = os.path.getsize(target)
        n += 1
        for key, times in overlay.items():
            time.sleep(0.2)
            start = time.monotonic()
            s.xdotool("key", key)
            times.append((wait_timed_line(err, "overlay painted") - start) * 1000)
            s.xdotool("key", "Escape")
            # The cancelled capture saves the unchanged picture again.
            target = os.path.join(shots, f"b{n}.png")
            while not os.path.exists(target):
                time.sleep(0.001)
            n += 1
        time.sleep(0.2)
    layout = f"{width}x{height} on {len(monitors)} monitor{'s' if several else ''}"
    if effects:
        layout += " (resize 50 %, sharpen, shadow)"
    for key, what in (("ctrl+alt+r", "region"), ("ctrl+alt+w", "window")):
        times = overlay[key]
        print(f"{layout}: hot key to {what} overlay painted: median {statistics.median(times):.1f} ms"
              f" (min {min(times):.1f})")
    print(f"{layout}: hot key to full-screen PNG saved: median {statistics.median(saved):.1f} ms"
          f" (min {min(saved):.1f}; file {size // 1024} KiB)")
