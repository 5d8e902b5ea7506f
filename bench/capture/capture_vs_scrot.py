#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`quillon capture full --delay 0 -o x.png` against `scrot -o x.png` on a private Xvfb
screen showing the benchmark screenshot: mean whole-process times (hyperfine, each file
removed before each run), ours / scrot (below 1: ours is faster), both file sizes, and
whether both files decode to the same pixels.

Usage: capture_vs_scrot.py BUILD_DIR [runs] [WIDTHxHEIGHT]   (default 20, 1920x1080)
"""
import filecmp
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from xsession import XSession  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = sys.argv[2] if len(sys.argv) > 2 else "20"
size = sys.argv[3] if len(sys.argv) > 3 else "1920x1080"
width, height = (int(v) for v in size.split("x"))
quillon = os.path.join(build, "bin", "quillon")
codec_run = os.path.join(build, "bench", "codecs", "codec_run")

with XSession(width=width, height=height) as s:
    desktop = os.path.join(s.tmp, "desktop.ppm")
    s.run([codec_run, "picture", desktop, "screenshot"])
    # display exits 1 after setting the root window's picture.
    s.run(["display", "-window", "root", "-resize", f"{size}!", desktop], check=False)
    ours, theirs = os.path.join(s.tmp, "q.png"), os.path.join(s.tmp, "s.png")
    times = os.path.join(s.tmp, "t.json")
    s.run(["hyperfine", "-N", "--style", "none", "--warmup", "3", "--runs", runs,
           "--prepare", f"rm -f {ours} {theirs}", "--export-json", times,
           "-n", "quillon", f"{quillon} capture full --delay 0 -o {ours}",
           "-n", "scrot", f"scrot -o {theirs}"], capture_output=True, timeout=600)
    s.run([quillon, "capture", "full", "--delay", "0", "-o", ours], capture_output=True)
    s.run(["scrot", "-o", theirs])
    for png in (ours, theirs):
        s.run([codec_run, "png-decode", png, png + ".ppm"])
    same = filecmp.cmp(ours + ".ppm", theirs + ".ppm", shallow=False)
    mean = {r["command"]: r["mean"] * 1000 for r in json.load(open(times))["results"]}
    q, t = os.path.getsize(ours), os.path.getsize(theirs)
    print(f"capture full {size}: quillon {mean['quillon']:.1f} ms, scrot {mean['scrot']:.1f} ms, "
          f"ratio {mean['quillon'] / mean['scrot']:.2f}; files {q // 1024} KiB and {t // 1024} KiB "
          f"({q / t:.3f}); {'same' if same else 'DIFFERENT'} pixels")
