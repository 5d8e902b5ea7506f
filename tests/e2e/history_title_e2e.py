# SPDX-License-Identifier: MIT
"""Window captures keep the title of the window taken: `quillon capture window`
and the window's Ctrl+Alt+W each record it in `history list` (_NET_WM_NAME in
UTF-8, else WM_NAME), other captures record none, and the history window's
search finds each capture by a word of its title."""
import os
import subprocess

from capture_support import fail, finish, start_fixture, wait_for_overlay, write_profile
from history_support import history_list, portable_copy, read, run, start_window
from xsession import XSession

WIDE_TITLE = "终端 — notes.txt"  # _NET_WM_NAME, UTF-8
PLAIN_TITLE = "Plain café Editor"  # WM_NAME alone, in Latin-1


def set_property(s, window, *args):
    # xprop stores the argument's bytes as they are.
    subprocess.run(["xprop", "-id", str(window), *args], env=dict(s.env, LC_ALL="C.UTF-8"),
                   check=True, timeout=30)


def take_window(s, point):
    """Picks the window under `point` in the overlay that is up (the pointer
    moves there over the frozen picture, then clicks)."""
    wait_for_overlay(s)
    s.xdotool("mousemove", point[0] - 1, point[1])
    s.xdotool("mousemove", point[0], point[1])
    s.xdotool("click", 1)


with XSession(width=800, height=600, window_manager=True, tray=True) as s:
    binary = portable_copy(s)
    write_profile(s, "[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=0\n"
                     "Clipboard=0\n")
    ids = start_fixture(s, "framedwide:40,60,300,200", "plain:420,300,300,200")
    wide, plain = ids["framedwide"][0], ids["plain"][0]
    set_property(s, wide, "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", WIDE_TITLE)
    set_property(s, plain, "-remove", "_NET_WM_NAME")
    # WM_NAME of type STRING is Latin-1.
    set_property(s, plain, "-f", "WM_NAME", "8s", "-set", "WM_NAME", PLAIN_TITLE.encode("latin-1"))

    # The command line, before the window runs (else it would take the capture).
    out = os.path.join(s.tmp, "wide.png")
    proc = s.start([binary, "capture", "window", "--delay", "0", "-o", out],
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    take_window(s, (190, 200))
    if finish(proc) != 0:
        fail("quillon capture window failed: " + proc.stderr.read().decode())
    run(s, binary, "capture", "full", "-o", os.path.join(s.tmp, "full.png"))

    # The window's hot key.
    _, log = start_window(s, binary)
    s.xdotool("key", "ctrl+alt+w")
    take_window(s, (570, 420))
    s.wait_for(lambda: len(history_list(s, binary)) == 3, "the window's capture in the history")
    got = [(e[2], e[4] if len(e) > 4 else "") for e in history_list(s, binary)]
    if got != [("window", PLAIN_TITLE), ("full", ""), ("window", WIDE_TITLE)]:
        fail(f"history list (mode, title), newest first: {got}")

    # The history window's search, by a word of each title.
    run(s, binary)
    window = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillon$"]).split()[0]
    s.xdotool("windowactivate", "--sync", window)
    s.xdotool("key", "--clearmodifiers", "ctrl+h")
    dialog = s.output(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^捕捉历史$"]).split()[0]
    for query, expected in (("NOTES", WIDE_TITLE), ("editor", PLAIN_TITLE)):
        s.xdotool("windowactivate", "--sync", dialog)
        s.xdotool("key", "--clearmodifiers", "ctrl+f")
        s.xdotool("type", "--delay", "20", query)
        line = f'quillon: history search "{query}" shows 1: {expected}\n'
        try:
            s.wait_for(lambda: line in read(log), f"the search for {query}", timeout=15)
        except TimeoutError:
            searches = [l for l in read(log).splitlines() if "history search" in l]
            fail(f"searching {query!r}: {searches[-3:]}")
print("ok")
