# SPDX-License-Identifier: MIT
"""The global hot keys of the program's window, end to end: Ctrl+Alt+R and two
clicks, Ctrl+Alt+W on a button, Ctrl+Alt+S and Ctrl+Alt+L without an overlay,
Esc with the dispatch still running; each capture is saved automatically."""
import os
import subprocess

from capture_support import (HARNESS, crop, fail, pixel_difference, read_lines_until, size_of,
                             start_fixture, steady_screenshot, wait_for_file, wait_for_overlay, write_profile)
from xsession import XSession

with XSession(width=1024, height=768, tray=True) as s:
    shots = os.path.join(s.tmp, "shots")
    os.makedirs(shots)
    # The window starts in the tray and stays there, so the screen shows only
    # the test's windows; no delay; every capture saved.
    write_profile(s, "[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=1\n"
                     "Clipboard=0\n[Disk]\nFilename=" + os.path.join(shots, "hk1.bmp") + "\n")
    ids = start_fixture(s, "a:40,60,300,200", "dialog:500,300,400,300:40,220,120,50")
    harness = s.start([HARNESS], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    lines = read_lines_until(harness, "ready")
    if any(l.startswith("message:") for l in lines):
        fail(f"unexpected messages: {lines}")
    expected_menu = ["menu 0 选定区|Alt + Ctrl + R", "menu 2 窗口|Alt + Ctrl + W",
                     "menu 3 全屏幕|Alt + Ctrl + S", "menu 4 重复上次捕捉|Alt + Ctrl + L"]
    for item in expected_menu:
        if item not in lines:
            fail(f"menu text {item!r} missing: {lines}")
    root = os.path.join(s.tmp, "root.png")
    s.screenshot(root)

    def shot(n):
        return os.path.join(shots, f"hk{n}.bmp")

    # Region: the first click at the window's corner, the second past its end.
    s.xdotool("key", "ctrl+alt+r")
    wait_for_overlay(s, "capture_window_harness")
    s.xdotool("mousemove", 40, 60)
    s.xdotool("click", 1)
    s.xdotool("mousemove", 340, 260)
    s.xdotool("click", 1)
    wait_for_file(s, shot(1))
    window_a = os.path.join(s.tmp, "a.png")
    s.screenshot(window_a, ids["a"][0])
    if pixel_difference(s, shot(1), window_a) != 0:
        fail("Ctrl+Alt+R: the saved region differs from the window's pixels")

    # Window: the button under the pointer.
    button = os.path.join(s.tmp, "button.png")
    s.screenshot(button, ids["dialog"][1])
    # (The pointer goes onto it only over the frozen picture, where the
    # button cannot light up.)
    s.xdotool("key", "ctrl+alt+w")
    wait_for_overlay(s, "capture_window_harness")
    s.xdotool("mousemove", 600, 540)
    s.xdotool("mousemove", 601, 541)
    s.xdotool("click", 1)
    wait_for_file(s, shot(2))
    if pixel_difference(s, shot(2), button) != 0:
        fail("Ctrl+Alt+W: the saved picture differs from the button: "
             f"{size_of(s, shot(2))} against {size_of(s, button)}")

    # Full screen and repeat: no overlay, the whole screen (with the pointer
    # away from the button again).
    s.xdotool("mousemove", 700, 100)
    steady_screenshot(s, root)
    s.xdotool("key", "ctrl+alt+s")
    wait_for_file(s, shot(3))
    s.xdotool("key", "ctrl+alt+l")
    wait_for_file(s, shot(4))
    for n in (3, 4):
        if pixel_difference(s, shot(n), root) != 0:
            fail(f"hk{n}.bmp differs from the screen")

    # Esc cancels; the pipeline and the automatic save still run, on the
    # unchanged picture.
    s.xdotool("key", "ctrl+alt+r")
    wait_for_overlay(s, "capture_window_harness")
    s.xdotool("key", "Escape")
    wait_for_file(s, shot(5))
    if pixel_difference(s, shot(5), shot(4)) != 0:
        fail("after Esc the saved picture is not the previous one")
print("ok")
