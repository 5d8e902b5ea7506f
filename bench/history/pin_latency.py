#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How fast a 3840 x 2160 picture is pinned on the screen, on a private Xvfb
of that size: the window's own picture pinned (key to the pin's first
paint), `quillon pin FILE` handed to the running window (command start to the
pin's first paint; the PNG is read first), `quillon pin FILE` by itself (a cold start), and
ImageMagick's `display FILE` (start to its window on the screen), the viewer a
user would otherwise open. Prints medians in ms.

Usage: pin_latency.py BUILD_DIR [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from xsession import XSession  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
codec_run = os.path.join(build, "bench", "codecs", "codec_run")


def log_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().count("quillon: pin painted")


with XSession(width=3840, height=2160, window_manager=True) as s:
    folder = os.path.join(s.tmp, "program")
    os.makedirs(folder)
    for name in ("quillon", "quillon-toolkit.so"):
        shutil.copy2(os.path.join(build, "bin", name), folder)
    open(os.path.join(folder, "portable"), "w").close()
    binary = os.path.join(folder, "quillon")
    ppm = os.path.join(s.tmp, "desktop.ppm")
    s.run([codec_run, "picture", ppm, "screenshot"])
    picture = os.path.join(s.tmp, "desktop.png")
    s.run(["convert", ppm, "-resize", "3840x2160!", picture])
    env = dict(s.env, QUILLON_DEBUG="1")

    # By itself: start to first paint, then Esc.
    alone = []
    for _ in range(runs):
        start = time.monotonic()
        proc = subprocess.Popen([binary, "pin", picture], env=env, stderr=subprocess.PIPE)
        for line in proc.stderr:
            if b"pin painted" in line:
                break
        alone.append((time.monotonic() - start) * 1000)
        proc.terminate()
        proc.wait()

    # ImageMagick's viewer: start to its window on the screen.
    viewer = []
    for _ in range(runs):
        start = time.monotonic()
        proc = subprocess.Popen(["display", "-geometry", "+0+0", picture], env=s.env)
        s.wait_for(lambda: s.output(["xdotool", "search", "--onlyvisible", "--name",
                                     "^ImageMagick: desktop.png$"]).strip(), "display", 60, 0.001)
        viewer.append((time.monotonic() - start) * 1000)
        proc.terminate()
        proc.wait()

    # Handed to the running window.
    log = os.path.join(s.tmp, "program.log")
    program = subprocess.Popen([binary], env=env, stderr=open(log, "w"), stdout=subprocess.DEVNULL)
    s.wait_for(lambda: "quillon: ready" in open(log).read(), "the program", timeout=30)
    handed = []
    for n in range(1, runs + 1):
        start = time.monotonic()
        s.run([binary, "pin", picture], capture_output=True)
        while log_lines(log) < n:
            time.sleep(0.001)
        handed.append((time.monotonic() - start) * 1000)

    # From the window: its picture (a whole-screen capture) pinned by Ctrl+Shift+P.
    s.run([binary, "capture", "full"], capture_output=True)
    window = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillon$"]).split()[0]
    time.sleep(1)  # the capture's pipeline and view
    from_window = []
    for n in range(runs + 1, 2 * runs + 1):
        s.run(["xdotool", "windowactivate", "--sync", window])
        start = time.monotonic()
        s.run(["xdotool", "key", "ctrl+shift+p"])
        while log_lines(log) < n:
            time.sleep(0.001)
        from_window.append((time.monotonic() - start) * 1000)
    program.terminate()
    program.wait()
    inside = [int(line.split()[3]) for line in open(log) if "pin painted" in line]

    for what, times in (("the window's picture pinned (Ctrl+Shift+P)", from_window),
                        ("quillon pin, handed to the running window", handed),
                        ("quillon pin, by itself", alone), ("display (ImageMagick)", viewer)):
        print(f"3840x2160 PNG: {what}: start to shown: median {statistics.median(times):.1f} ms"
              f" (min {min(times):.1f})")
    print(f"inside the program, pin made to first paint: median {statistics.median(inside)} ms"
          f" (max {max(inside)})")
    print(f"ratio display / handed pin: {statistics.median(viewer) / statistics.median(handed):.2f}")
