# SPDX-License-Identifier: MIT
"""Starting twice leaves one process and brings its window back; closing the
window keeps the process and its tray icon; the tray's exit ends it; a crashed
instance does not block the next start."""
import os
import signal
import subprocess
import sys

from quillon_session import (BIN, OUT, Program, act_until, exit_through_tray, input_handled, main_window,
                             tray_icon, wait_for_window, wait_until)
from xsession import XSession


def main():
    with XSession(window_manager=True, tray=True) as x:
        first = Program(x)
        assert "window=shown" in first.ready and "tray=yes" in first.ready, first.ready
        wid = wait_until(lambda: main_window(x), "the main window")[0]
        wait_until(lambda: tray_icon(x), "the tray icon")
        x.xdotool("windowactivate", "--sync", wid)
        wait_for_window(x, wid, "the main window")
        shot = os.path.join(OUT, "main_window.png")
        x.screenshot(shot, wid)
        print("screenshot:", shot)

        # Closing the window hides it; the process and the icon stay: the
        # icon's menu opens at the first click after the hide, also when the
        # click comes as the program gives up the hidden window's focus.
        act_until(lambda: x.xdotool("key", "alt+F4"), lambda: main_window(x) is None,
                  "the window to hide")
        input_handled(x)
        assert first.proc.poll() is None, "closing the window ended the program"

        # A second start hands over and ends at once with status 0.
        second = subprocess.run([BIN], env=x.env, timeout=20, capture_output=True)
        assert second.returncode == 0, second
        wait_until(lambda: main_window(x), "the window to come back")
        assert first.proc.poll() is None

        # The tray menu's last item ends the program and takes the icon.
        exit_through_tray(x, first)
        wait_until(lambda: tray_icon(x) is None, "the tray icon to go")

        # A crash leaves nothing that stops the next start.
        crashed = Program(x)
        crashed.proc.send_signal(signal.SIGKILL)
        crashed.wait()
        again = Program(x)
        assert "window=shown" in again.ready, again.ready
        again.proc.terminate()
        assert again.wait() == 0
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
