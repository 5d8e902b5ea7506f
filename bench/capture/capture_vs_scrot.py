#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`quillon capture full --delay 0 -o x.EXT` against `scrot -o x.EXT` on a private Xvfb
screen showing the benchmark screenshot, for PNG, BMP and JPEG in one run: mean
whole-process times (hyperfine, each file removed before each run), ours / scrot
(below 1: ours is faster), the peak memory of each (the median of five runs' maximum
resident sizes), both PNG sizes and whether both PNG files decode to the same pixels;
then the worker threads of a capture under `taskset -c 0` (one expected).

Usage: capture_vs_scrot.py BUILD_DIR [runs] [WIDTHxHEIGHT]   (default 20, 1920x1080)
"""
import filecmp
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from xsession import XSession  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = sys.argv[2] if len(sys.argv) > 2 else "20"
size = sys.argv[3] if len(sys.argv) > 3 else "1920x1080"
width, height = (int(v) for v in size.split("x"))
quillon = os.path.join(build, "bin", "quillon")
codec_run = os.path.join(build, "bench", "codecs", "codec_run")


def peak_kib(session, argv):
    """The median over five runs of the command's largest resident size."""
    peaks = []
    for _ in range(5):
        proc = subprocess.Popen(argv, env=session.env, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise RuntimeError(f"{argv} failed")
        peaks.append(usage.ru_maxrss)
    return statistics.median(peaks)


def worker_threads(session, out):
    """Threads of the program's pool during a capture under `taskset -c 0`: the
    threads it has beyond those of a run with one thread asked for."""
    counts = []
    for env in ({}, {"QUILLON_THREADS": "1"}):
        trace = subprocess.run(
            ["strace", "-f", "-qq", "-e", "trace=clone,clone3", "-o", "/dev/stdout",
             "taskset", "-c", "0", quillon, "capture", "full", "--delay", "0", "-o", out],
            env={**session.env, **env}, capture_output=True, text=True, timeout=120)
        counts.append(sum(1 for line in trace.stdout.splitlines()
                          if "CLONE_THREAD" in line and "resumed" not in line))
    return counts[0] - counts[1] + 1


with XSession(width=width, height=height) as s:
    desktop = os.path.join(s.tmp, "desktop.ppm")
    s.run([codec_run, "picture", desktop, "screenshot"])
    # display exits 1 after setting the root window's picture.
    s.run(["display", "-window", "root", "-resize", f"{size}!", desktop], check=False)
    times = os.path.join(s.tmp, "t.json")
    for ext in ("png", "bmp", "jpg"):
        ours, theirs = os.path.join(s.tmp, f"q.{ext}"), os.path.join(s.tmp, f"s.{ext}")
        own = [quillon, "capture", "full", "--delay", "0", "-o", ours]
        other = ["scrot", "-o", theirs]
        s.run(["hyperfine", "-N", "--style", "none", "--warmup", "3", "--runs", runs,
               "--prepare", f"rm -f {ours} {theirs}", "--export-json", times,
               "-n", "quillon", " ".join(own), "-n", "scrot", " ".join(other)],
              capture_output=True, timeout=600)
        mean = {r["command"]: r["mean"] * 1000 for r in json.load(open(times))["results"]}
        memory = {"quillon": peak_kib(s, own), "scrot": peak_kib(s, other)}
        line = (f"capture full {size} -o x.{ext}: quillon {mean['quillon']:.1f} ms, "
                f"scrot {mean['scrot']:.1f} ms, ratio {mean['quillon'] / mean['scrot']:.2f}; "
                f"peak {memory['quillon'] / 1024:.1f} MiB and {memory['scrot'] / 1024:.1f} MiB "
                f"({memory['quillon'] / memory['scrot']:.2f})")
        if ext == "png":
            for png in (ours, theirs):
                s.run([codec_run, "png-decode", png, png + ".ppm"])
            same = filecmp.cmp(ours + ".ppm", theirs + ".ppm", shallow=False)
            q, t = os.path.getsize(ours), os.path.getsize(theirs)
            line += (f"; files {q // 1024} KiB and {t // 1024} KiB ({q / t:.3f}); "
                     f"{'same' if same else 'DIFFERENT'} pixels")
        print(line, flush=True)
    print(f"worker threads under taskset -c 0: "
          f"{worker_threads(s, os.path.join(s.tmp, 'w.bmp'))}")
