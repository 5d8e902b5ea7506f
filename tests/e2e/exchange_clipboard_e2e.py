# SPDX-License-Identifier: MIT
"""A picture put on the clipboard by another program (xclip) pastes into the
view with Ctrl+V, and Ctrl+C puts the shown picture back as image/png."""
import subprocess
import sys

from exchange_support import Program, check, read_picture, same_pixels, test_picture
from xsession import XSession


def copy_back(x, program):
    """Ctrl+C in the program, and the wait until it owns the clipboard."""
    program.key("ctrl+c")
    x.wait_for(lambda: "image/png" in x.output(
        ["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"]), "the copy")


def copied_picture(x):
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                         env=x.env, capture_output=True, timeout=10, check=True).stdout
    return read_picture(png)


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
        copy_back(x, program)
        check(same_pixels(copied_picture(x), picture),
              "the clipboard's PNG is not the shown picture")

        # A clipboard without a picture pastes nothing: the picture stays. The
        # copy after it is handled after the paste, so once it is on the
        # clipboard the paste has been handled too.
        x.run(["xclip", "-selection", "clipboard", "-i"], input=b"no picture", timeout=10)
        program.key("ctrl+v")
        copy_back(x, program)
        check(same_pixels(program.shown(where, picture.size), picture), "a text paste changed the picture")
        check(same_pixels(copied_picture(x), picture), "a text paste changed the picture copied")
        check(program.quit() == 0, "the program did not end cleanly")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
