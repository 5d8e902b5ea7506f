# SPDX-License-Identifier: MIT
"""The settings pane's commands work from the main menu while the image view is
active: 高级(&A)... opens the advanced settings dialog."""
import os
import sys

from quillon_session import OUT, Program, main_window, open_menu, wait_for_window, wait_until
from xsession import XSession


def dialog_named(x, title):
    found = x.output(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()
    return found[0] if found else None


def main():
    with XSession(window_manager=True, tray=True) as x:
        program = Program(x)
        wid, w, h, left, top = wait_until(lambda: main_window(x), "the main window")
        x.xdotool("windowactivate", "--sync", wid)
        wait_for_window(x, wid, "the main window")
        # A click in the image view makes it the active pane.
        x.xdotool("mousemove", left + w - 60, top + h // 2, "click", 1)
        x.xdotool("key", "alt+s")
        wait_until(lambda: open_menu(x), "the settings menu")
        x.xdotool("key", "a")
        dialog = wait_until(lambda: dialog_named(x, "设置"), "the advanced settings dialog")
        wait_for_window(x, dialog, "the advanced settings dialog")
        shot = os.path.join(OUT, "settings_dialog.png")
        x.screenshot(shot, dialog)
        print("screenshot:", shot)
        x.xdotool("key", "Escape")
        wait_until(lambda: dialog_named(x, "设置") is None, "the dialog to close")
        program.proc.terminate()
        assert program.wait() == 0
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
