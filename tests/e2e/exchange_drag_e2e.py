# SPDX-License-Identifier: MIT
"""Dragging the picture out of the view onto another program hands it a file
URL whose file holds the picture in the "DragType" format (PNG here); a
cancelled drag leaves no file; a PNG dragged onto the view from another
program opens there."""
import os
import subprocess
import sys
import time

from exchange_support import Program, check, read_picture, test_picture
from xsession import XSession

PEER = os.environ["QUILLON_DRAG_PEER"]


def start_peer(x, mode, path):
    peer = x.start([PEER, mode, path], stdout=subprocess.PIPE)
    line = peer.stdout.readline().decode().split()
    check(line[:1] == ["ready"], f"the {mode} window did not start")
    left, top, w, h = map(int, line[1:])
    return peer, (left + w // 2, top + h // 2)


def drag(x, start, end):
    """Presses at start, moves in steps to end and releases there."""
    x.xdotool("mousemove", *start)
    time.sleep(0.2)
    x.xdotool("mousedown", 1)
    time.sleep(0.3)
    for i in range(1, 11):
        px = start[0] + (end[0] - start[0]) * i // 10
        py = start[1] + (end[1] - start[1]) * i // 10
        x.xdotool("mousemove", px, py)
        time.sleep(0.05)
    time.sleep(0.3)
    x.xdotool("mouseup", 1)


def main():
    with XSession(window_manager=True) as x:
        program = Program(x, {"Send/Clipboard": 0, "Settings/DragType": 2})
        picture = test_picture(90, 60)
        where = program.paste(picture)
        inside = (where[0] + 45, where[1] + 30)

        copy = os.path.join(x.tmp, "received.png")
        target, target_point = start_peer(x, "target", copy)
        drag(x, inside, target_point)
        line = target.stdout.readline().decode().split()
        dragged = os.path.join(program.folder, "ddimage0.png")
        check(line[:2] == ["dropped", dragged], f"the drop target got {line}")
        check(read_picture(copy) == picture, "the dropped file is not the picture as PNG")
        check(os.path.exists(dragged), "the dropped file is gone while the program runs")

        # Released over nothing that takes files: the next file is deleted at once.
        drag(x, inside, (where[0] + 5, 780))
        time.sleep(0.5)
        check(not os.path.exists(os.path.join(program.folder, "ddimage1.png")),
              "a cancelled drag left its file")

        # A PNG from another program opens in the view.
        other = test_picture(70, 50, seed=5)
        other_path = os.path.join(x.tmp, "other.png")
        other.save(other_path)
        source, source_point = start_peer(x, "source", other_path)
        drag(x, source_point, inside)
        found = program.find_picture(70, 50)
        check(program.shown(found, other.size) == other, "the dropped PNG is not shown")

        check(program.quit() == 0, "the program did not end cleanly")
        check(not os.path.exists(dragged), "the dragged-out file outlived the program")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
