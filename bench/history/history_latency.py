#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the capture history adds to the program's own latencies, on a private
Xvfb (with a tray, the window starting in it): hot key (Ctrl+Alt+S) to the
whole screen on the clipboard, and hot key (Ctrl+Alt+R) to the region
overlay's first paint right after it, while the history's writer still encodes
the capture before.

Sessions with the history off (History/Keep=0) and on alternate, so a load
that drifts on a shared machine falls on both alike. In the sessions with the
history on, each overlay opened right after a capture is paired with one
opened once that capture's entry is written (the writer idle): their
difference is what a write running at the same time costs the overlay.
Prints medians in ms.

Usage: history_latency.py BUILD_DIR [runs per session] [WIDTHxHEIGHT] [sessions of each]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from capture_support import timed_lines, wait_timed_line  # noqa: E402
from history_support import portable_copy  # noqa: E402
from xsession import XSession  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
width, height = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split("x"))
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 2
codec_run = os.path.join(build, "bench", "codecs", "codec_run")


def clipboard_has_picture(s):
    out = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=s.env,
                         capture_output=True, timeout=10).stdout
    return b"image/png" in out


def measure(keep):
    with XSession(width=width, height=height, tray=True) as s:
        binary = portable_copy(s, os.path.join(build, "bin", "quillon"))
        folder = os.path.dirname(binary)
        desktop = os.path.join(s.tmp, "desktop.ppm")
        s.run([codec_run, "picture", desktop, "screenshot"])
        s.run(["display", "-window", "root", "-resize", f"{width}x{height}!", desktop], check=False)
        config = os.path.join(s.env["XDG_CONFIG_HOME"], "Quillon")
        os.makedirs(config)
        with open(os.path.join(config, "Quillon.conf"), "w") as f:
            f.write("[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=0\n"
                    f"Clipboard=1\n[History]\nKeep={keep}\n")
        env = dict(s.env, QUILLON_DEBUG="1")
        proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        s.procs.append(proc)
        err = timed_lines(proc.stderr)
        wait_timed_line(err, "quillon: ready")
        history = os.path.join(folder, "history")

        def kept():
            return len([n for n in os.listdir(history) if n.endswith(".rec")]) \
                if os.path.isdir(history) else 0

        clipboard, overlay, idle = [], [], []
        for run in range(runs):
            # Someone else's text on the clipboard first.
            s.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"])
            before = kept()
            start = time.monotonic()
            s.xdotool("key", "ctrl+alt+s")
            while not clipboard_has_picture(s):
                pass
            clipboard.append((time.monotonic() - start) * 1000)
            # Every other overlay waits until the capture before is in the history.
            waited = keep and run % 2 == 1
            while waited and kept() == before:
                time.sleep(0.005)
            start = time.monotonic()
            s.xdotool("key", "ctrl+alt+r")
            (idle if waited else overlay).append((wait_timed_line(err, "overlay painted") - start) * 1000)
            s.xdotool("key", "Escape")
            while keep and kept() == before:
                time.sleep(0.005)
            time.sleep(0.3)
        return clipboard, overlay, idle


results = {0: ([], [], []), 1: ([], [], [])}
for _ in range(rounds):
    for keep in (0, 1):
        for mine, got in zip(results[keep], measure(keep)):
            mine.extend(got)
med = statistics.median
off, on = results[0], results[1]
print(f"{width}x{height}, {rounds} sessions of each, {runs} captures a session")
print(f"hot key to the whole screen on the clipboard: history off {med(off[0]):.1f} ms, "
      f"on {med(on[0]):.1f} ms, added {med(on[0]) - med(off[0]):+.1f} ms")
print(f"hot key to the region overlay painted, just after a capture: history off "
      f"{med(off[1]):.1f} ms, on {med(on[1]):.1f} ms, added {med(on[1]) - med(off[1]):+.1f} ms")
print(f"  history on, paired: overlay while the capture before is written {med(on[1]):.1f} ms, "
      f"once it is written {med(on[2]):.1f} ms, added {med(on[1]) - med(on[2]):+.1f} ms")
