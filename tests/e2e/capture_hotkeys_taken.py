# SPDX-License-Identifier: MIT
"""A second program holding Ctrl+Alt+R: the window reports exactly that row
and the other hot keys still work, also with Caps Lock and Num Lock on. Once
the other program has quit, opening the hot-keys dialog takes the
combination."""
import os
import subprocess

from capture_support import (HARNESS, KEY_HOLDER, fail, pixel_difference, read_lines_until,
                             wait_for_file, wait_for_overlay, window_size, write_profile)
from xsession import XSession

with XSession(width=800, height=600, tray=True) as s:
    target = os.path.join(s.tmp, "taken1.bmp")
    write_profile(s, "[Settings]\nWait=0\nStartTray=1\n[Auto]\nRestore=0\n[Send]\nDisk=1\n"
                     "Clipboard=0\n[Disk]\nFilename=" + target + "\n")
    holder = s.start([KEY_HOLDER, "R"], stdout=subprocess.PIPE)
    if holder.stdout.readline().decode().strip() != "held":
        fail("the other program could not take Ctrl+Alt+R")
    harness = s.start([HARNESS], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    lines = read_lines_until(harness, "ready")
    messages = [l for l in lines if l.startswith("message: ")]
    expected = ("message: Quillon 不能指定“捕捉选定区域”的快捷键，|因为该快捷键已被使用。|"
                "Alt + Ctrl + R|转到菜单「设置 - 快捷键」设置其他组合键。")
    if messages != [expected]:
        fail(f"messages: {messages}")
    root = os.path.join(s.tmp, "root.png")
    s.screenshot(root)
    s.xdotool("key", "ctrl+alt+s")
    wait_for_file(s, target)
    if pixel_difference(s, target, root) != 0:
        fail("Ctrl+Alt+S did not capture the screen")
    # The lock keys change the key state but not the hot keys.
    s.xdotool("key", "Caps_Lock", "Num_Lock")
    s.xdotool("key", "ctrl+alt+l")
    wait_for_file(s, os.path.join(s.tmp, "taken2.bmp"))
    s.xdotool("key", "Caps_Lock", "Num_Lock")

    # The other program quits; the hot-keys dialog (from the window, back
    # from the tray) tries the combination again and it works.
    holder.terminate()
    holder.wait()
    icons = [w for w in s.output(["xdotool", "search", "--onlyvisible", "--classname",
                                  "capture_window_harness"]).split()
             if 4 < window_size(s, w)[0] <= 64]
    if not icons:
        fail("no tray icon")
    s.xdotool("mousemove", "--window", icons[0], 8, 8, "click", "--repeat", 2, "--delay", 80, 1)
    s.wait_for(lambda: s.output(["xdotool", "search", "--onlyvisible", "--name", "^Quillon$"]),
               "the window back from the tray")
    s.xdotool("key", "alt+s")
    s.xdotool("key", "o")
    s.wait_for(lambda: s.output(["xdotool", "search", "--onlyvisible", "--name", "^快捷键$"]),
               "the hot-keys dialog")
    s.xdotool("key", "Escape")
    s.xdotool("key", "ctrl+alt+r")
    wait_for_overlay(s, "capture_window_harness")
    s.xdotool("key", "Escape")
    wait_for_file(s, os.path.join(s.tmp, "taken3.bmp"))
print("ok")
