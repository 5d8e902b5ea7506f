# SPDX-License-Identifier: MIT
"""On a Wayland desktop (headless sway), where a program cannot keep its
windows above the others: pins handed to the running window (`quillon pin
FILE`) are ordinary windows showing the picture at 100 % (grim), and the
program says so once, not once a pin."""
import json
import subprocess

from capture_support import QUILLON, fail
from exchange_support import read_picture, test_picture
from wayland_session import Lines, WaylandSession

PIN_TITLE = "钉在屏幕上"

with WaylandSession(outputs=[(800, 600)], portal=False) as s:
    program = s.reachable(QUILLON)
    picture = test_picture(64, 48)
    path = s.path("pin.png")
    picture.save(path)
    window = s.start([program], env={"QUILLON_DEBUG": "1"}, stderr=subprocess.PIPE)
    lines = Lines(window.stderr)
    lines.wait_for("quillon: ready")
    for n in (1, 2):
        result = s.run([program, "pin", path], check=False, capture_output=True)
        if result.returncode != 0:
            fail(f"quillon pin: status {result.returncode}: {result.stderr.decode()}")
        try:
            lines.wait_for("pin painted")
        except TimeoutError as e:
            fail(f"pin {n} was not shown: {e}")
    told = [line for line in lines.seen if "cannot stay above" in line]
    if len(told) != 1:
        fail(f"said {len(told)} times that pins cannot stay above: {lines.seen}")
    # Two pins and the one message, ordinary windows of the program.
    titled = []

    def shown():
        titled[:] = [w for w in s.windows() if w[1] == PIN_TITLE]
        return len(titled) == 3

    try:
        s.wait_for(shown, "the pins and the message on the desktop")
    except TimeoutError:
        fail(f"windows: {s.windows()}")
    if sorted((w[4], w[5]) for w in titled).count((64, 48)) != 2:
        fail(f"the pins are not 64 x 48: {titled}")
    # Side by side at the top, clear of the message in the middle.
    tree = json.loads(s.output(["swaymsg", "-r", "-t", "get_tree"]))
    pins = []

    def walk(node):
        r = node.get("rect", {})
        if node.get("name") == PIN_TITLE and (r.get("width"), r.get("height")) == (64, 48):
            pins.append(node["id"])
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(tree)
    for n, pin in enumerate(pins):
        s.swaymsg(f"[con_id={pin}]", "move", "position", 10 + 100 * n, 10)
    s.wait_for(lambda: sorted((w[2], w[3]) for w in s.windows() if (w[4], w[5]) == (64, 48))
               == [(10, 10), (110, 10)], "the pins moved")

    def pin_shown(x):
        grabbed = s.path(f"pin-{x}.png")
        s.grim(grabbed, (x, 10, x + 64, 10 + 48))
        return read_picture(s.opaque(grabbed)) == picture

    for x in (10, 110):
        try:
            s.wait_for(lambda: pin_shown(x), f"the pin at {x},10", timeout=10, interval=0.2)
        except TimeoutError:
            fail(f"the pin at {x},10 differs from its picture")
print("ok")
