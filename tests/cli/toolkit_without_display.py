# SPDX-License-Identifier: MIT
"""A toolkit that cannot start says so in one line and exits with status 1:
with QT_QPA_PLATFORM=xcb (or a platform Qt does not have) and no display,
`process --caption`, which draws its text with the toolkit, and the window
itself end with one line on standard error and no file, never an abort.

Usage: toolkit_without_display.py QUILLON"""
import os
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


quillon = sys.argv[1]
with tempfile.TemporaryDirectory(prefix="quillon-toolkit-") as tmp:
    source = os.path.join(tmp, "in.bmp")
    subprocess.run(["convert", "rose:", source], check=True)
    out = os.path.join(tmp, "out.png")
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUILLON_DEBUG")}
    base.update(HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp, XDG_RUNTIME_DIR=tmp)
    for platform in ("xcb", "nosuch"):
        env = dict(base, QT_QPA_PLATFORM=platform)
        for what, args in (("process --caption",
                            [quillon, "process", source, "--caption", "你好", "-o", out]),
                           ("the window", [quillon])):
            run = subprocess.run(args, env=env, capture_output=True, timeout=60, check=False)
            err = run.stderr.decode()
            lines = err.splitlines()
            if run.returncode != 1 or len(lines) != 1 or not lines[0].startswith("quillon: "):
                fail(f"{platform}, {what}: status {run.returncode}, standard error {err!r}")
            if "图形工具包无法启动" not in lines[0]:
                fail(f"{platform}, {what}: the line does not say what failed: {lines[0]!r}")
            if os.path.exists(out):
                fail(f"{platform}, {what}: a file was written")
print("ok")
