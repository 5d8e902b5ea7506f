# SPDX-License-Identifier: MIT
"""Starting twice leaves one process and brings its window back; closing the
window keeps the process and its tray icon; the tray's exit ends it; a crashed
instance does not block the next start."""
import os
import signal
import subprocess
import sys
import time

from quillon_session import (BIN, OUT, Program, click_tray, main_window, tray_icon, wait_until)
from xsession import XSession


def main():
    with XSession(window_manager=True, tray=True) as x:
        first = Program(x)
        assert "window=shown" in first.ready and "tray=yes" in first.ready, first.ready
        wait_until(lambda: main_window(x), "the main window")
        wait_until(lambda: tray_icon(x), "the tray icon")
        time.sleep(0.3)
        shot = os.path.join(OUT, "main_window.png")
        x.screenshot(shot, main_window(x)[0])
        print("screenshot:", shot)

        # Closing the window hides it; the process and the icon stay.
        wid = main_window(x)[0]
        x.xdotool("windowactivate", wid)
        time.sleep(0.3)
        x.xdotool("key", "alt+F4")
        wait_until(lambda: main_window(x) is None, "the window to hide")
        time.sleep(0.3)
        assert first.proc.poll() is None, "closing the window ended the program"
        assert tray_icon(x), "the tray icon went with the window"

        # A second start hands over and ends at once with status 0.
        second = subprocess.run([BIN], env=x.env, timeout=20, capture_output=True)
        assert second.returncode == 0, second
        wait_until(lambda: main_window(x), "the window to come back")
        assert first.proc.poll() is None

        # The tray menu's last item ends the program and takes the icon.
        click_tray(x, 3)
        time.sleep(0.5)
        x.xdotool("key", "Up", "Return")
        assert first.wait() == 0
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
