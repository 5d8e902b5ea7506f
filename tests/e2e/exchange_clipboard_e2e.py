# SPDX-License-Identifier: MIT
"""A picture put on the clipboard by another program (xclip) pastes into the
view with Ctrl+V, and Ctrl+C puts the shown picture back as image/png."""
import subprocess
import sys

from exchange_support import Program, check, read_picture, same_pixels, test_picture
from xsession import XSession


def main():
    with XSession(window_manager=True) as x:
        # No copy after every pipeline run: the copy must come from Ctrl+C.
        program = Program(x, {"Send/Clipboard": 0})
        picture = test_picture(120, 80)
        where = program.paste(picture)
        check(same_pixels(program.shown(where, picture.size), picture),
              "the pasted picture is not shown pixel for pixel")

        # Something else owns the clipboard now; Ctrl+C takes it back.
        x.run(["xclip", "-selection", "clipboard", "-i"], input=b"text", timeout=10)
        program.key("ctrl+c")
        x.wait_for(lambda: "image/png" in x.output(
            ["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"]), "the copy")
        png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                             env=x.env, capture_output=True, timeout=10, check=True).stdout
        copied = read_picture(png)
        check(same_pixels(copied, picture), "the clipboard's PNG is not the shown picture")

        # A clipboard without a picture pastes nothing: the picture stays.
        x.run(["xclip", "-selection", "clipboard", "-i"], input=b"no picture", timeout=10)
        program.key("ctrl+v")
        check(same_pixels(program.shown(where, picture.size), picture), "a text paste changed the picture")
        check(program.quit() == 0, "the program did not end cleanly")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
