#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of the program's window under Xvfb with a window manager and a
tray host: time from the start of the process to the main window mapped and to
the tray icon docked, and the resident memory once idle. Prints medians.

Usage: QUILLON_BIN=build/bin/quillon bench/app/startup_bench.py [runs]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from quillon_session import BIN, Program, main_window, tray_icon  # noqa: E402
from xsession import XSession  # noqa: E402


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(x):
    # Poll the X server from the moment the process starts (a poll takes a few
    # milliseconds, which bounds the resolution).
    started = time.monotonic()
    proc = x.start([BIN])
    shown = docked = None
    while shown is None or docked is None:
        now = time.monotonic() - started
        if shown is None and main_window(x):
            shown = now
        if docked is None and tray_icon(x):
            docked = now
        if now > 10:
            raise TimeoutError("the window or the tray icon did not appear")
    time.sleep(2.0)
    rss = resident_kib(proc.pid)
    proc.terminate()
    proc.wait(timeout=15)
    ready_after = Program(x).ready_after  # a second start: the ready line alone
    x.procs[-1].terminate()
    x.procs[-1].wait(timeout=15)
    return ready_after, shown, docked, rss


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    results = []
    with XSession(window_manager=True, tray=True) as x:
        for _ in range(runs):
            results.append(one_run(x))
    ready, shown, docked, rss = (statistics.median(column) for column in zip(*results))
    print(f"runs: {runs}")
    print(f"ready line printed (after show()):       {ready * 1000:.0f} ms")
    print(f"main window mapped (seen by X):          {shown * 1000:.0f} ms")
    print(f"tray icon docked (seen by X):            {docked * 1000:.0f} ms")
    print(f"idle resident memory:                    {rss / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
