# SPDX-License-Identifier: MIT
"""The drawing toolbar in the real window: with the redaction key and a drag
over the pasted picture, the clipboard and the screen hold the picture with
that part black and nothing else changed; the drawing undo gives the picture
back on both."""
import subprocess
import sys

from exchange_support import Picture, Program, check, read_picture, test_picture
from quillon_session import wait_until
from xsession import XSession


def clipboard_picture(x):
    """The clipboard's PNG, or None while no picture is there."""
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                         env=x.env, capture_output=True, timeout=10).stdout
    return read_picture(png) if png else None


def blacked(picture, box):
    """The picture with box (left, top, right, bottom) black."""
    w, h = picture.size
    data = bytearray(picture.data)
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            data[(y * w + x) * 3:(y * w + x) * 3 + 3] = b"\0\0\0"
    return Picture(w, h, data)


def wait_for_clipboard(x, expected, what):
    wait_until(lambda: clipboard_picture(x) == expected, what)


def main():
    with XSession(window_manager=True) as x:
        program = Program(x, {"Send/Clipboard": 1, "Settings/Drag": 0})
        picture = test_picture(160, 100)
        left, top = program.paste(picture)
        wait_for_clipboard(x, picture, "the pasted picture on the clipboard")

        # Focus in the view, then X (redaction) and a drag from (20, 30) to (90, 70).
        x.xdotool("mousemove", left + 150, top + 5, "click", 1)
        program.key("x")
        x.xdotool("mousemove", left + 20, top + 30)
        x.xdotool("mousedown", 1)
        for i in range(1, 8):
            x.xdotool("mousemove", left + 20 + 10 * i, top + 30 + 40 * i // 7)
        x.xdotool("mouseup", 1)
        hidden = blacked(picture, (20, 30, 90, 70))
        wait_for_clipboard(x, hidden, "the redacted picture on the clipboard")
        wait_until(lambda: program.shown((left, top), picture.size) == hidden,
                   "the screen to show the redacted picture")

        # The drawing undo (Alt+Backspace) takes it back everywhere.
        program.key("alt+BackSpace")
        wait_for_clipboard(x, picture, "the picture back on the clipboard after the undo")
        wait_until(lambda: program.shown((left, top), picture.size) == picture,
                   "the undo to repaint the picture")
        check(program.quit() == 0, "the program did not end cleanly")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
