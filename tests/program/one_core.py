#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The process holds one core: no function or variable the core's libraries define
is defined again in the toolkit module, and every one the module calls is exported
by the executable (else the module would not load).

Usage: one_core.py EXECUTABLE MODULE ARCHIVE...
"""
import subprocess
import sys


def symbols(*args):
    """(name, type) pairs nm prints for its arguments, names mangled."""
    out = subprocess.run(["nm", "--format=posix", *args], check=True, capture_output=True,
                         text=True).stdout
    pairs = []
    for line in out.splitlines():
        fields = line.split()
        # An archive's member headers ("libx.a[y.o]:") have no type.
        if len(fields) >= 2 and not fields[0].endswith(":"):
            pairs.append((fields[0], fields[1]))
    return pairs


def demangled(names):
    return subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                          text=True).stdout.splitlines()


def main():
    exe, module, archives = sys.argv[1], sys.argv[2], sys.argv[3:]
    # The core's own definitions: strong global code and data (weak ones are the
    # inline functions of its headers, which any user may carry).
    core = {name for a in archives for name, kind in symbols("--defined-only", "-g", a)
            if kind in "TDBR"}
    in_module = {name for name, kind in symbols("--defined-only", module)}
    needed = {name for name, kind in symbols("--undefined-only", module)} & core
    exported = {name for name, _ in symbols("-D", "--defined-only", exe)}
    failures = [
        ("defined again in the module", sorted(core & in_module)),
        ("called by the module but not exported by the executable", sorted(needed - exported)),
    ]
    if not needed:
        failures.append(("the module calls no core function: was it linked with its own?",
                         ["(none)"]))
    status = 0
    for what, names in failures:
        if names:
            status = 1
            print(f"{len(names)} core symbols {what}:")
            for name in demangled(names[:20]):
                print("  " + name)
    if status == 0:
        print(f"one core: the module calls {len(needed)} of the executable's "
              f"{len(core)} core symbols and defines none of them")
    return status


if __name__ == "__main__":
    sys.exit(main())
