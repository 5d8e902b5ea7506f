# SPDX-License-Identifier: MIT
"""Dragging the picture out of the view onto another program hands it a file
URL whose file holds the picture in the "DragType" format (PNG here); a
cancelled drag leaves no file; a PNG dragged onto the view from another
program opens there."""
import os
import subprocess
import sys

from capture_support import LineReader
from exchange_support import Program, check, read_picture, test_picture
from quillon_session import wait_until, window_geometry
from xsession import XSession

PEER = os.environ["QUILLON_DRAG_PEER"]


class Peer:
    """The other program: its window's centre, and the lines it prints."""

    def __init__(self, x, mode, path):
        self.lines = LineReader(x.start([PEER, mode, path], stdout=subprocess.PIPE).stdout)
        title = "drop-target" if mode == "target" else "drag-source"
        wid = x.output(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                        f"^{title}$"]).split()[0]
        left, top, w, h = window_geometry(x, wid)
        self.centre = (left + w // 2, top + h // 2)

    def said(self, word):
        """Whether the peer has printed a line that starts with `word`."""
        return any(line.split()[:1] == [word] for line in self.lines.lines_so_far())

    def wait_for(self, word):
        """The words of the next line that starts with `word`."""
        return self.lines.wait_for(lambda line: line.split()[:1] == [word], f"{word!r}").split()


def drag(x, start, end, arrived, what):
    """Presses at start, moves in steps to end and releases there once
    arrived() says the drag has got there. A drag takes in motion only once it
    is under way, and the window under it answers after a round trip, so the
    pointer keeps moving by a pixel at the end until then."""
    x.xdotool("mousemove", *start, "mousedown", 1)
    for i in range(1, 11):
        x.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // 10,
                  start[1] + (end[1] - start[1]) * i // 10)
    nudges = [0]

    def got_there():
        if arrived():
            return True
        nudges[0] ^= 1
        x.xdotool("mousemove", end[0] + nudges[0], end[1])
        return False

    wait_until(got_there, what)
    x.xdotool("mouseup", 1)


def main():
    with XSession(window_manager=True) as x:
        program = Program(x, {"Send/Clipboard": 0, "Settings/DragType": 2})
        picture = test_picture(90, 60)
        where = program.paste(picture)
        inside = (where[0] + 45, where[1] + 30)

        copy = os.path.join(x.tmp, "received.png")
        target = Peer(x, "target", copy)
        drag(x, inside, target.centre, lambda: target.said("over"), "the drag over the drop target")
        line = target.wait_for("dropped")
        dragged = os.path.join(program.folder, "ddimage0.png")
        check(line[:2] == ["dropped", dragged], f"the drop target got {line}")
        check(read_picture(copy) == picture, "the dropped file is not the picture as PNG")
        check(os.path.exists(dragged), "the dropped file is gone while the program runs")

        # Released over nothing that takes files: the drag's file, there while
        # the drag is under way, is deleted at once.
        cancelled = os.path.join(program.folder, "ddimage1.png")
        drag(x, inside, (where[0] + 5, 780), lambda: os.path.exists(cancelled), "the second drag")
        wait_until(lambda: not os.path.exists(cancelled), "the cancelled drag's file to go")

        # A PNG from another program opens in the view.
        other = test_picture(70, 50, seed=5)
        other_path = os.path.join(x.tmp, "other.png")
        other.save(other_path)
        source = Peer(x, "source", other_path)
        drag(x, source.centre, inside, lambda: source.said("accepted"), "the view to take the drag")
        found = program.find_picture(70, 50)
        check(program.shown(found, other.size) == other, "the dropped PNG is not shown")

        check(program.quit() == 0, "the program did not end cleanly")
        check(not os.path.exists(dragged), "the dragged-out file outlived the program")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
