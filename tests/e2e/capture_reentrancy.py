# SPDX-License-Identifier: MIT
"""A capture hot key pressed while one of the program's dialogs is open (the
about box, a modal loop that is no capture's): nothing is captured inside it
and nothing spins while it stays open (with "Wait" 0), and the capture runs
once, after the box has closed."""
import os
import subprocess
import time

from capture_support import HARNESS, LineReader, fail, overlays, read_lines_until, write_profile
from xsession import XSession

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def visible(s, title):
    return s.output(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()


def windows_of(s):
    """The harness's visible windows (its menus among them)."""
    return s.output(["xdotool", "search", "--onlyvisible", "--classname",
                     "capture_window_harness"]).split()


with XSession(window_manager=True) as s:
    write_profile(s, "[Settings]\nWait=0\n[Auto]\nRestore=0\n[Send]\nClipboard=0\n")
    s.env["QUILLON_DEBUG"] = "1"
    harness = s.start([HARNESS], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    read_lines_until(harness, "ready")
    debug = LineReader(harness.stderr)
    s.wait_for(lambda: visible(s, "Quillon"), "the main window")
    main = visible(s, "Quillon")[0]
    # Once the X server has given the window the focus, the program reads the
    # focus before any key sent after it.
    s.xdotool("windowactivate", "--sync", main)
    s.wait_for(lambda: s.output(["xdotool", "getwindowfocus"]).strip() == main, "the focus")
    shown = set(windows_of(s))
    s.xdotool("key", "alt+h")
    s.wait_for(lambda: set(windows_of(s)) - shown, "the Help menu")
    s.xdotool("key", "Return")
    # Shown from inside its modal loop: every event after this is read there.
    s.wait_for(lambda: visible(s, "关于 Quillon"), "the about box")

    before = cpu_seconds(harness.pid)
    s.xdotool("key", "ctrl+alt+r")
    time.sleep(5)  # the time watched: no capture and no processor time while the box stays open
    used = cpu_seconds(harness.pid) - before
    if any(line == "quillon: overlay painted" for line in debug.lines_so_far()):
        fail("the capture ran inside the about box")
    if used >= 0.1:
        fail(f"the program used {used:.2f} s of processor time while the box stayed open")
    if not visible(s, "关于 Quillon"):
        fail("the about box went away with the main window")

    s.xdotool("key", "Escape")  # closes the box
    debug.wait_for(lambda line: line == "quillon: overlay painted", "the capture after the box")
    s.xdotool("key", "Escape")  # cancels the capture
    s.wait_for(lambda: not overlays(s, "capture_window_harness"), "the overlay to go")
    time.sleep(1)  # the time watched: a second capture queued behind the first would start now
    if any(line == "quillon: overlay painted" for line in debug.lines_so_far()):
        fail("the capture ran more than once")
print(f"ok (processor time while the box was open: {used:.2f} s)")
