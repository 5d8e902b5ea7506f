# SPDX-License-Identifier: MIT
"""The settings pane's commands work from the main menu while the image view is
active: 高级(&A)... opens the advanced settings dialog."""
import os
import sys
import time

from quillon_session import OUT, Program, main_window, wait_until
from xsession import XSession


def dialog_named(x, title):
    found = x.output(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()
    return found[0] if found else None


def main():
    with XSession(window_manager=True, tray=True) as x:
        program = Program(x)
        wait_until(lambda: main_window(x), "the main window")
        wid, w, h, left, top = main_window(x)
        x.xdotool("windowactivate", wid)
        time.sleep(0.3)
        # A click in the image view makes it the active pane.
        x.xdotool("mousemove", left + w - 60, top + h // 2, "click", 1)
        time.sleep(0.2)
        x.xdotool("key", "alt+s")
        time.sleep(0.4)
        x.xdotool("key", "a")
        wait_until(lambda: dialog_named(x, "设置"), "the advanced settings dialog")
        time.sleep(0.3)
        shot = os.path.join(OUT, "settings_dialog.png")
        x.screenshot(shot, dialog_named(x, "设置"))
        print("screenshot:", shot)
        x.xdotool("key", "Escape")
        wait_until(lambda: dialog_named(x, "设置") is None, "the dialog to close")
        program.proc.terminate()
        assert program.wait() == 0
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
