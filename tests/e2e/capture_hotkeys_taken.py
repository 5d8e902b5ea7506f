# SPDX-License-Identifier: MIT
"""A second program holding Ctrl+Alt+R: the window reports exactly that row
and the other hot keys still work, also with Caps Lock and Num Lock on."""
import os
import subprocess

from capture_support import (HARNESS, KEY_HOLDER, fail, pixel_difference, read_lines_until,
                             wait_for_file, write_profile)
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
print("ok")
