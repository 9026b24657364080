#!/usr/bin/env python3
"""Prints which library folder includes which, and every cycle among them.

    tools/folder-imports.py [TREE]

One line per folder of engine/, game/ and server/ that makes a library: the folders its sources
include headers from. Includes are resolved as tools/layer-includes.py resolves them, so the map
reads the same before and after that rewrite. Exits 1 when the folders include each other in a
circle, naming it.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
loader_of = importlib.util.spec_from_file_location("layer_includes", os.path.join(here, "layer-includes.py"))
li = importlib.util.module_from_spec(loader_of)
loader_of.loader.exec_module(li)


def imports(tree):
    libs = li.library_folders(tree)
    by_name = li.headers(tree, libs)
    edges = {lib: set() for lib in libs}
    for lib in libs:
        for d, _, files in os.walk(os.path.join(tree, lib)):
            for f in files:
                if not f.endswith(li.SOURCE_EXT):
                    continue
                source = os.path.relpath(os.path.join(d, f), tree)
                if li.owning_library(source, libs) != lib:
                    continue
                with open(os.path.join(tree, source), encoding="utf-8") as text:
                    for line in text:
                        m = li.INCLUDE.match(line)
                        target = m and li.resolve(tree, source, m.group(2), by_name)
                        owner = target and li.owning_library(target, libs)
                        if owner and owner != lib:
                            edges[lib].add(owner)
    return edges


def cycles(edges):
    found, state, path = [], {}, []

    def visit(n):
        state[n] = "open"
        path.append(n)
        for m in sorted(edges[n]):
            if state.get(m) == "open":
                found.append(path[path.index(m):] + [m])
            elif m not in state:
                visit(m)
        path.pop()
        state[n] = "done"

    for n in sorted(edges):
        if n not in state:
            visit(n)
    return found


def main():
    tree = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, ".."))
    edges = imports(tree)
    for lib in sorted(edges):
        print(f"{lib}: {' '.join(sorted(edges[lib])) or '-'}")
    found = cycles(edges)
    for c in found:
        print("cycle: " + " -> ".join(c))
    if not found:
        print("no cycle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
