#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The executable loads the toolkit module beside it only when both come from one
build, and says in one line why it refuses one that does not.

Usage: toolkit_refusals.py EXECUTABLE MODULE WRONG_VERSION_MODULE MISSING_CORE_MODULE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    exe, module, wrong_version, missing_core = sys.argv[1:5]
    # (what, module put beside the executable, arguments, exit status, standard error)
    cases = [
        ("the module of this build", module, ["capture", "--help"], 0, r"^$"),
        ("no module", None, [], 1,
         r"^quillon: cannot load the window toolkit: quillon-toolkit\.so not found\n$"),
        ("another entry table", wrong_version, [], 1,
         r"^quillon: cannot load the window toolkit: \S+/quillon-toolkit\.so has entry table "
         r"version \d+, this quillon needs \d+; install the program and its module from one "
         r"build\n$"),
        ("another build's core", missing_core, [], 1,
         r"^quillon: cannot load the window toolkit: \S+/quillon-toolkit\.so belongs to another "
         r"build of quillon \(it needs \S*CoreFunctionOfAnotherBuild\S*\); install the program "
         r"and its module from one build\n$"),
    ]
    failures = 0
    for what, beside, args, status, error in cases:
        with tempfile.TemporaryDirectory() as folder:
            # A copy, not a link: the program looks beside its own file.
            program = os.path.join(folder, "quillon")
            shutil.copy2(exe, program)
            if beside:
                shutil.copy2(beside, os.path.join(folder, "quillon-toolkit.so"))
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
                   "XDG_CONFIG_HOME": folder, "QT_QPA_PLATFORM": "offscreen"}
            run = subprocess.run([program, *args], capture_output=True, text=True, env=env,
                                 timeout=60)
        if run.returncode != status or not re.search(error, run.stderr):
            failures += 1
            print(f"FAILED: {what}: status {run.returncode} (wanted {status}), "
                  f"standard error {run.stderr!r}")
        else:
            print(f"ok: {what}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
