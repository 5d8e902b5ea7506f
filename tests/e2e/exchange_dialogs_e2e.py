# SPDX-License-Identifier: MIT
"""The accent chooser places an accent with a click on the picture; the
caption dialog takes a typed text and closes with OK; the print preview opens
under Qt's own Chinese title, as the open dialog shows Chinese buttons. Each
dialog is photographed for a person to look at (QUILLON_E2E_OUT)."""
import os
import subprocess
import sys

from exchange_support import Program, check, test_picture
from quillon_session import OUT, wait_for_window, wait_until, window_geometry
from xsession import XSession


def window_named(x, title):
    found = x.output(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()
    return found[-1] if found else None


def shown_window(x, title):
    """The window of this title once it has the focus and is painted."""
    wid = wait_until(lambda: window_named(x, title), f"the window {title}")
    wait_for_window(x, wid, f"the window {title}")
    return wid


def clipboard_text(x):
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=x.env,
                          capture_output=True, timeout=10).stdout


def open_dialog(x, program, keys, title, shot):
    program.menu(*keys)
    wid = shown_window(x, title)
    path = os.path.join(OUT, shot)
    x.screenshot(path, wid)
    print("screenshot:", path)
    return wid


def main():
    with XSession(window_manager=True) as x:
        program = Program(x, {"Send/Clipboard": 0, "Accent/select": 2, "Font/Name": "DejaVu Sans"})
        picture = test_picture(200, 120)
        where = program.paste(picture)

        # 工具 / 添加图案: the third accent is preselected; 使用 (Return) takes it.
        open_dialog(x, program, ("alt+t", "a"), "图案", "exchange_accent_chooser.png")
        x.xdotool("key", "Return")
        x.wait_for(lambda: window_named(x, "图案") is None, "the chooser to close")
        spot = (where[0] + 100, where[1] + 60)
        x.xdotool("mousemove", *spot, "click", 1)
        around = (80, 40, 120, 80)

        def with_accent():
            shown = program.shown(where, picture.size)
            return shown if shown.crop(around) != picture.crop(around) else None

        after = wait_until(with_accent, "an accent at the click")
        check(after.crop((0, 0, 40, 40)) == picture.crop((0, 0, 40, 40)),
              "the accent is not where the click was")

        # 工具 / 添加说明: a caption typed into the text and confirmed.
        wid = open_dialog(x, program, ("alt+t", "e"), "文字", "exchange_caption_dialog.png")
        # The character map from its button (next after the font list).
        x.xdotool("windowactivate", "--sync", wid)
        x.xdotool("key", "Tab", "space")
        map_window = shown_window(x, "字符映射表")
        x.screenshot(os.path.join(OUT, "exchange_char_map.png"), map_window)
        x.xdotool("key", "Escape")
        x.wait_for(lambda: window_named(x, "字符映射表") is None, "the character map to close")
        left, top, width, height = window_geometry(x, wid)
        x.xdotool("windowactivate", "--sync", wid)
        wait_for_window(x, wid, "the caption dialog")
        x.xdotool("mousemove", left + width // 2, top + height // 2, "click", 1)  # the text
        x.xdotool("type", "--delay", "30", "Hello")
        # Copied back out of the text: the dialog has taken every key typed.
        x.xdotool("key", "ctrl+a", "ctrl+c")
        wait_until(lambda: clipboard_text(x) == b"Hello", "the typed text copied from the dialog")
        x.screenshot(os.path.join(OUT, "exchange_caption_typed.png"), wid)
        x.xdotool("key", "Tab", "Return")  # to 确定, then press it
        x.wait_for(lambda: window_named(x, "文字") is None, "the caption dialog to close")

        # 文件 / 打开图像: Qt's own file dialog, its buttons in Chinese.
        open_dialog(x, program, ("alt+f", "o"), "载入图像", "exchange_open_dialog.png")
        x.xdotool("key", "Escape")
        x.wait_for(lambda: window_named(x, "载入图像") is None, "the open dialog to close")

        # 文件 / 打印预览: the title is Qt's own text, translated.
        open_dialog(x, program, ("alt+f", "v"), "打印预览", "exchange_print_preview.png")
        x.xdotool("key", "Escape")
        x.wait_for(lambda: window_named(x, "打印预览") is None, "the preview to close")
        check(program.quit() == 0, "the program did not end cleanly")
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
