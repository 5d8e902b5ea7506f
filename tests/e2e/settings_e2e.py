# SPDX-License-Identifier: MIT
"""Settings changed in the pane are in the profile after the tray's exit and
after SIGTERM; "StartTray" = 1 shows only the tray icon."""
import signal
import sys

from quillon_session import (Program, click_tray, exit_through_tray, input_handled, main_window,
                             read_profile, tray_icon, wait_for_window, wait_until, write_profile)
from xsession import XSession


def toggle_border(x):
    """Focus starts on the pane's first box; Tab walks 1001, 1002, 1020 to 1007."""
    wid = main_window(x)[0]
    x.xdotool("windowactivate", "--sync", wid)
    wait_for_window(x, wid, "the main window")
    x.xdotool("key", "Tab", "Tab", "Tab", "Tab", "space")


def start_and_toggle_border(x):
    """Starts the program and toggles "Settings"/"Border" in its pane."""
    program = Program(x)
    wait_until(lambda: main_window(x), "the main window")
    toggle_border(x)
    return program


def main():
    with XSession(window_manager=True, tray=True) as x:
        write_profile(x, "[Settings]\nBorder=0\n")
        program = start_and_toggle_border(x)
        exit_through_tray(x, program)
        assert read_profile(x)["Settings/Border"] == "1", read_profile(x)

        # Asked to quit, the program still writes every setting. The signal
        # does not queue behind the keys, so it waits until they are handled;
        # the Escape that closes the tray menu restarts the delayed write, so
        # the signal normally still finds the change unwritten.
        program = start_and_toggle_border(x)
        input_handled(x)
        program.proc.send_signal(signal.SIGTERM)
        assert program.wait() == 0
        assert read_profile(x)["Settings/Border"] == "0", read_profile(x)

        # Started into the tray: no window until the icon is double-clicked.
        # A window shown at the start would be there once the program has
        # handled the tray menu.
        write_profile(x, "[Settings]\nStartTray=1\n")
        program = Program(x)
        assert "window=hidden" in program.ready, program.ready
        wait_until(lambda: tray_icon(x), "the tray icon")
        input_handled(x)
        assert main_window(x) is None, "a window was shown at start"
        click_tray(x, 1, repeat=2)
        wait_until(lambda: main_window(x), "the window after a double click")
        exit_through_tray(x, program)

    # Without a notification area "StartTray" is ignored: the window shows.
    with XSession(window_manager=True, tray=False) as x:
        write_profile(x, "[Settings]\nStartTray=1\n")
        program = Program(x)
        assert "window=shown" in program.ready, program.ready
        program.proc.send_signal(signal.SIGTERM)
        assert program.wait() == 0
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
