# SPDX-License-Identifier: MIT
"""The accent chooser places an accent with a click on the picture; the
caption dialog takes a typed text and closes with OK; the print preview opens
under Qt's own Chinese title, as the open dialog shows Chinese buttons. Each
dialog is photographed for a person to look at (QUILLON_E2E_OUT)."""
import os
import sys
import time

from exchange_support import Program, check, test_picture
from quillon_session import OUT
from xsession import XSession


def window_named(x, title):
    found = x.output(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()
    return found[-1] if found else None


def open_dialog(x, program, keys, title, shot):
    program.key(*keys)
    x.wait_for(lambda: window_named(x, title), f"the dialog {title}")
    time.sleep(0.6)
    wid = window_named(x, title)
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
        time.sleep(0.5)
        after = program.shown(where, picture.size)
        check(after.crop((80, 40, 120, 80)) != picture.crop((80, 40, 120, 80)),
              "no accent at the click")
        check(after.crop((0, 0, 40, 40)) == picture.crop((0, 0, 40, 40)),
              "the accent is not where the click was")

        # 工具 / 添加说明: a caption typed into the text and confirmed.
        wid = open_dialog(x, program, ("alt+t", "e"), "文字", "exchange_caption_dialog.png")
        # The character map from its button (next after the font list).
        x.xdotool("windowactivate", "--sync", wid)
        x.xdotool("key", "Tab", "space")
        x.wait_for(lambda: window_named(x, "字符映射表"), "the character map")
        time.sleep(0.5)
        map_window = window_named(x, "字符映射表")
        x.screenshot(os.path.join(OUT, "exchange_char_map.png"), map_window)
        x.xdotool("key", "Escape")
        x.wait_for(lambda: window_named(x, "字符映射表") is None, "the character map to close")
        geometry = dict(line.strip().split("=") for line in x.output(
            ["xdotool", "getwindowgeometry", "--shell", wid]).split())
        left, top = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        x.xdotool("mousemove", left + width // 2, top + height // 2, "click", 1)  # the text
        x.xdotool("type", "--delay", "30", "Hello")
        time.sleep(0.2)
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
