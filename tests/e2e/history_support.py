# SPDX-License-Identifier: MIT
"""Helpers of the history and pin end-to-end tests: a portable copy of the
program of the test's own (so its history folder is the test's alone)."""
import os
import shutil
import subprocess

from capture_support import fail


def portable_copy(session, source=None):
    """The path of a copy of the program (the tests' own by default) in a
    folder of the session's own, with its toolkit module and a file named
    "portable"."""
    source = source or os.environ["QUILLON_BIN"]
    folder = os.path.join(session.tmp, "program")
    os.makedirs(folder, exist_ok=True)
    binary = os.path.join(folder, "quillon")
    shutil.copy2(source, binary)
    toolkit = os.path.join(os.path.dirname(source), "quillon-toolkit.so")
    if os.path.exists(toolkit):
        shutil.copy2(toolkit, folder)
    open(os.path.join(folder, "portable"), "w").close()
    return binary


def run(session, binary, *args):
    """Runs a subcommand that must succeed; its standard output."""
    result = session.run([binary, *args], check=False, capture_output=True)
    if result.returncode != 0:
        fail(f"quillon {' '.join(args)}: status {result.returncode}: {result.stderr.decode()}")
    return result.stdout.decode()


def history_list(session, binary):
    return [line.split("\t") for line in run(session, binary, "history", "list").splitlines()]


def start_window(session, binary):
    """Starts the program's window with debug output; its log file's path."""
    log = os.path.join(session.tmp, "program.log")
    env = dict(session.env, QUILLON_DEBUG="1")
    proc = subprocess.Popen([binary], env=env, cwd=session.tmp, stdout=subprocess.DEVNULL,
                            stderr=open(log, "w", encoding="utf-8"))
    session.procs.append(proc)
    session.wait_for(lambda: "quillon: ready" in read(log), "the program's ready line")
    return proc, log


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()
