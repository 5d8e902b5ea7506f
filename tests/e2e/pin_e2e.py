# SPDX-License-Identifier: MIT
"""A picture pinned on the screen: at 100 % it is the picture pixel for pixel in
a grab of the root window, at the pointer; it stays above a window raised after
it, moves with a drag and closes with Esc. `quillon pin FILE` while the window
runs pins in the running program."""
import os
import subprocess
import time

from capture_support import fail, start_fixture
from exchange_support import find_frame, read_picture, test_picture
from history_support import portable_copy, read, start_window
from xsession import XSession


def shown_at(s, where, picture):
    """Whether the screen shows the picture with its top-left corner there."""
    shot = os.path.join(s.tmp, "screen.png")
    s.screenshot(shot)
    screen = read_picture(shot)
    x, y = where
    return screen.crop((x, y, x + picture.size[0], y + picture.size[1])) == picture


def wait_shown(s, where, picture, what):
    try:
        s.wait_for(lambda: shown_at(s, where, picture), what, timeout=10)
    except TimeoutError:
        fail(what)


def drag(s, start, end):
    s.xdotool("mousemove", *start)
    s.xdotool("mousedown", 1)
    for i in range(1, 11):
        s.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // 10,
                  start[1] + (end[1] - start[1]) * i // 10)
        time.sleep(0.02)
    s.xdotool("mouseup", 1)


with XSession(width=800, height=600, window_manager=True) as s:
    binary = portable_copy(s)
    picture = test_picture(150, 90)
    path = os.path.join(s.tmp, "pin.png")
    picture.save(path)

    # At the pointer, at 100 %.
    s.xdotool("mousemove", 200, 150)
    env = dict(s.env, QUILLON_DEBUG="1")
    pin = s.start([binary, "pin", path], stderr=subprocess.PIPE, env=env)
    line = pin.stderr.readline().decode()
    if not line.startswith("quillon: pinned 150x90"):
        fail(f"no pinned line: {line!r}")
    wait_shown(s, (200, 150), picture, "the pin does not show the picture at the pointer")

    # A window raised after it stays below it.
    cover = start_fixture(s, "cover:100,100,400,300")["cover"][0]
    s.wait_for(lambda: f"{cover:#x}" in s.output(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]),
               "the window manager to stack the new window")
    s.xdotool("windowraise", cover)
    if not shown_at(s, (200, 150), picture):
        fail("a window raised after the pin covers it")
    shot, own = os.path.join(s.tmp, "raised.png"), os.path.join(s.tmp, "cover.png")
    s.screenshot(shot)
    s.screenshot(own, cover)
    if read_picture(shot).crop((100, 100, 190, 140)) != read_picture(own).crop((0, 0, 90, 40)):
        fail("the raised window is not on the screen beside the pin")

    # A drag moves it.
    drag(s, (260, 190), (380, 290))
    wait_shown(s, (320, 250), picture, "the pin did not follow the drag")

    # Esc closes it, and the command ends with its last pin.
    s.xdotool("mousemove", 340, 270, "click", 1)
    s.xdotool("key", "Escape")
    try:
        status = pin.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail("Esc did not close the pin")
    if status != 0:
        fail(f"quillon pin ended with status {status}")
    shot = os.path.join(s.tmp, "after.png")
    s.screenshot(shot)
    if find_frame(read_picture(shot), *picture.size):
        fail("the closed pin is still on the screen")

    # With the window running, the running program pins it.
    proc, log = start_window(s, binary)
    s.xdotool("mousemove", 500, 400)
    handed = s.run([binary, "pin", path], check=False, capture_output=True, timeout=20)
    if handed.returncode != 0 or b"handed to the running program" not in handed.stderr:
        fail(f"quillon pin with the window running: {handed.returncode} {handed.stderr!r}")
    s.wait_for(lambda: "quillon: pinned 150x90" in read(log), "the running program's pin")
    wait_shown(s, (500, 400), picture, "the running program's pin is not at the pointer")
    # From standard input, a second pin beside the first.
    s.xdotool("mousemove", 100, 50)
    with open(path, "rb") as f:
        piped = s.run([binary, "pin", "-"], check=False, capture_output=True, timeout=20, stdin=f)
    if piped.returncode != 0:
        fail(f"quillon pin -: {piped.returncode} {piped.stderr!r}")
    wait_shown(s, (100, 50), picture, "the picture from standard input is not pinned")
    if not shown_at(s, (500, 400), picture):
        fail("the second pin closed the first")
    if [n for n in os.listdir(s.env["XDG_RUNTIME_DIR"]) if n.startswith("quillon-pin-")]:
        fail("the handed picture was left in the runtime folder")
print("ok")
