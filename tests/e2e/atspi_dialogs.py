# SPDX-License-Identifier: MIT
"""Answers a program's message boxes through the accessibility bus, as a
screen reader's user would, on desktops where no input can be injected
(headless GNOME Shell). Runs in the session with Debian's own Python (its
AT-SPI bindings). Reads commands from standard input, one JSON list a line:

  ["press", APP, [BUTTON, ...]]  waits until a window of the application APP
                                 shows a button of one of these names (or
                                 labelled so), prints "texts " and the
                                 window's texts as JSON, then presses the
                                 button and, once that window no longer shows
                                 it, prints "pressed"; a button that is not
                                 sensitive (greyed) waits until it is
  ["select", APP, [ITEM, ...]]   waits until a window of APP shows a list item
                                 of one of these names, selects it through
                                 its list (as a click on the row would) and,
                                 once it is selected, prints "selected"

Prints "ready" first. Waits end after 90 s with "timeout" (the caller fails)."""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PATIENCE = 90
STEP = 0.05  # between looks at the tree: a wait for a condition, not for a time


def applications(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            yield app


def descendants(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        yield from descendants(node.get_child_at_index(i), depth + 1)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def on_screen(node):
    """Showing; GTK 4.8 marks only windows so, and gives what is not on
    screen (another page of a stack) an empty extent."""
    if showing(node):
        return True
    if not node.get_state_set().contains(Atspi.StateType.VISIBLE):
        return False
    extents = node.get_extents(Atspi.CoordType.WINDOW)
    return extents.width > 0 and extents.height > 0


def texts_of(window):
    found = []
    for node in descendants(window):
        if node.get_role() in (Atspi.Role.LABEL, Atspi.Role.STATIC, Atspi.Role.TEXT):
            found.append(node.get_name() or "")
    return found


def named(button, names):
    if (button.get_name() or "") in names:
        return True
    return any(node.get_role() == Atspi.Role.LABEL and (node.get_name() or "") in names
               for node in descendants(button, 28))


def find_button(app_name, names):
    for app in applications(app_name):
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is None or not showing(window):
                continue
            for node in descendants(window):
                if (node.get_role() == Atspi.Role.PUSH_BUTTON and on_screen(node)
                        and node.get_state_set().contains(Atspi.StateType.SENSITIVE)
                        and named(node, names)):
                    return window, node
    return None, None


def box_showing(app_name, names, texts):
    try:
        window, _ = find_button(app_name, names)
        return window is not None and texts_of(window) == texts
    except gi.repository.GLib.Error:
        return True


def patiently(attempt):
    """Repeats attempt(deadline) until it gives its answer, then prints that;
    "timeout" once the patience is spent."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        try:
            answer = attempt(deadline)
            if answer:
                print(answer, flush=True)
                return
        except gi.repository.GLib.Error:
            pass  # the tree changed while it was read: look again
        time.sleep(STEP)
    print("timeout", flush=True)


def press(app_name, names):
    def attempt(deadline):
        window, button = find_button(app_name, names)
        if button is None:
            return None
        texts = texts_of(window)
        print("texts " + json.dumps(texts, ensure_ascii=False), flush=True)
        Atspi.Action.do_action(button, 0)
        # Pressed once the box has gone: the next look must not find it again.
        while time.monotonic() < deadline and box_showing(app_name, names, texts):
            time.sleep(STEP)
        return "pressed"

    patiently(attempt)


def select(app_name, names):
    def attempt(_deadline):
        for app in applications(app_name):
            for node in descendants(app):
                if (node.get_role() == Atspi.Role.LIST_ITEM and on_screen(node)
                        and (node.get_name() or "") in names):
                    if node.get_state_set().contains(Atspi.StateType.SELECTED):
                        return "selected"
                    # As a click on the row: the list selects it (and says so to its window).
                    node.get_parent().get_selection_iface().select_child(node.get_index_in_parent())
                    return None
        return None

    patiently(attempt)


def main():
    print("ready", flush=True)
    for line in sys.stdin:
        command = json.loads(line)
        if command[0] == "press":
            press(command[1], command[2])
        elif command[0] == "select":
            select(command[1], command[2])
        else:
            print("unknown " + line.strip(), flush=True)


if __name__ == "__main__":
    main()
