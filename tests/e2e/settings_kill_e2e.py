# SPDX-License-Identifier: MIT
"""A setting changed in the pane survives a kill -9: it is written a moment
after the change, and the next start reads it (and, ending normally, writes
it back unchanged rather than its default)."""
import signal
import sys

from quillon_session import Program, main_window, read_profile, wait_until, write_profile
from settings_e2e import start_and_toggle_border
from xsession import XSession


def main():
    with XSession(window_manager=True, tray=True) as x:
        write_profile(x, "[Settings]\nBorder=0\n")
        program = start_and_toggle_border(x)
        wait_until(lambda: read_profile(x).get("Settings/Border") == "1",
                   "the changed setting in the profile")
        program.proc.send_signal(signal.SIGKILL)
        program.wait()
        assert read_profile(x)["Settings/Border"] == "1", read_profile(x)

        program = Program(x)
        wait_until(lambda: main_window(x), "the main window again")
        program.proc.send_signal(signal.SIGTERM)
        assert program.wait() == 0
        assert read_profile(x)["Settings/Border"] == "1", read_profile(x)
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
