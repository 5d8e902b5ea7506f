#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Folders depend on each other one way only: the include graph of a source tree,
taken by folder, has no circle, and the shell and the command line never include
each other. Prints every circle (with an include that makes each step) and every
include between the shell and the command line; fails when there is one.

Usage: include_graph.py SRC_DIR   (a core header is found under SRC_DIR/core, any
other by its layer, "shell/…" or "cli/…", or beside the including file)
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path, root):
    return os.path.relpath(os.path.dirname(path), root)


def include_graph(root):
    """{folder: {included folder: first include that makes the edge}}."""
    edges = collections.defaultdict(dict)
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".c")):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            here = folder_of(path, root)
            for header in INCLUDE.findall(text):
                for base in (os.path.join(root, "core"), root, directory):
                    target = os.path.join(base, header)
                    if os.path.isfile(target):
                        there = folder_of(target, root)
                        if there != here:
                            edges[here].setdefault(
                                there, f"{os.path.relpath(path, root)} includes \"{header}\"")
                        break
    return edges


def circles(edges):
    """The strongly connected parts of more than one folder (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                part.append(top)
                if top == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(set(edges) | {n for e in edges.values() for n in e}):
        if node not in index:
            visit(node)
    return found


def layer(folder):
    return folder.split(os.sep)[0]


def main():
    root = sys.argv[1]
    edges = include_graph(root)
    problems = 0
    for part in circles(edges):
        problems += 1
        print("circle of folders: " + " <-> ".join(part))
        for a in part:
            for b, why in sorted(edges[a].items()):
                if b in part:
                    print(f"  {a} -> {b}: {why}")
    for a in sorted(edges):
        for b, why in sorted(edges[a].items()):
            if {layer(a), layer(b)} == {"shell", "cli"}:
                problems += 1
                print(f"the shell and the command line include each other: {a} -> {b}: {why}")
    count = sum(len(e) for e in edges.values())
    print(f"{len(edges)} folders, {count} folder dependencies, {problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
