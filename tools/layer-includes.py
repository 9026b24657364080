#!/usr/bin/env python3
"""Rewrites every include of a project header to name its layer, and the build to match.

    tools/layer-includes.py [--check] [TREE]

`#include "Engine.h"` becomes `#include "core/Engine.h"`, `"sdl/TextPainter.h"` inside
engine/render becomes `"render/sdl/TextPainter.h"`, `"GameData.h"` becomes `"frame/GameData.h"`,
the account server's `"AccountStore.h"` becomes `"core/AccountStore.h"`: the path of the header
below its top folder (engine/, game/, server/). Headers of the tests, the benchmarks and the tools
keep their names, and so does `"Game.h"`, which sits at the top of game/ itself.

The build follows: instead of putting each library's folder on its users' include path,
bricks_library gives each library a folder of its own in the build tree, holding one link named
after the library's path below its top folder (build/include/engine_core/core -> engine/core).
Only the targets that link a library can reach "core/...", so an include across a forbidden edge
still fails to compile.

Includes are resolved the way the compiler resolves them today: first beside the including file,
then among the library folders. A name that two library headers answer to stops the run. Running
it again changes nothing. --check changes nothing and exits 1 if anything would change, listing
the files.
"""
import argparse
import os
import re
import sys

TOPS = ("engine", "game", "server")
SOURCE_DIRS = ("engine", "game", "server", "app", "tests", "bench", "fuzz", "tools")
SOURCE_EXT = (".cpp", ".h", ".hpp", ".c", ".cc")
INCLUDE = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"(.*)$')

OLD_INCLUDE_DIR = "    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n"
NEW_INCLUDE_DIR = """\
    # Users reach the headers as "<folder below engine/, game/ or server/>/X.h" through a folder
    # of this library's own holding one link, so only the targets that link it can include them.
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "/.*" below "${folder}")
    if(below STREQUAL "")
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        set(root ${CMAKE_BINARY_DIR}/include/${name})
        get_filename_component(parent ${root}${below} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}${below} SYMBOLIC)
        target_include_directories(${name} PUBLIC ${root})
    endif()
"""


def library_folders(tree):
    """Folders (relative to the tree) whose CMakeLists.txt makes a bricks_library."""
    found = []
    for top in TOPS:
        for d, _, files in os.walk(os.path.join(tree, top)):
            if "CMakeLists.txt" in files:
                with open(os.path.join(d, "CMakeLists.txt")) as f:
                    if "bricks_library(" in f.read():
                        found.append(os.path.relpath(d, tree))
    return sorted(found)


def layer_name(rel_header):
    """engine/core/Engine.h -> core/Engine.h; game/Game.h -> Game.h."""
    return rel_header.split("/", 1)[1]


def owning_library(rel_header, libs):
    best = None
    for lib in libs:
        if rel_header.startswith(lib + "/") and (best is None or len(lib) > len(best)):
            best = lib
    return best


def headers(tree, libs):
    """Every library header by the names an include may use for it today and after the rewrite."""
    by_name = {}
    for lib in libs:
        for d, _, files in os.walk(os.path.join(tree, lib)):
            for f in files:
                if not f.endswith((".h", ".hpp")):
                    continue
                rel = os.path.relpath(os.path.join(d, f), tree)
                if owning_library(rel, libs) != lib:
                    continue  # a library folder below this one owns it
                below_lib = os.path.relpath(rel, lib)
                for name in {below_lib, layer_name(rel)}:
                    by_name.setdefault(name, set()).add(rel)
    return by_name


def resolve(tree, source, name, by_name):
    """The library header (relative to the tree) that `#include "name"` in `source` means."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if os.path.isfile(os.path.join(tree, beside)):
        return beside if beside.split("/")[0] in TOPS else None
    targets = by_name.get(name, set())
    if len(targets) > 1:
        sys.exit(f"layer-includes: {source}: \"{name}\" could be any of {sorted(targets)}")
    return next(iter(targets), None)


def sort_include_blocks(lines, own):
    """Sorts each run of consecutive quoted includes, as clang-format's SortIncludes does: the
    file's own header (`own`, e.g. core/Engine.h for Engine.cpp) first, then by name."""
    def key(line):
        name = INCLUDE.match(line).group(2)
        return (os.path.basename(name) != own, name)

    out, block = [], []
    for line in lines + [None]:
        if line is not None and INCLUDE.match(line):
            block.append(line)
            continue
        out.extend(sorted(block, key=key))
        block = []
        if line is not None:
            out.append(line)
    return out


def rewrite_source(tree, source, by_name):
    path = os.path.join(tree, source)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    changed = False
    for i, line in enumerate(lines):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = resolve(tree, source, m.group(2), by_name)
        if target is None:
            continue
        wanted = layer_name(target)
        if wanted != m.group(2):
            lines[i] = f'{m.group(1)}"{wanted}"{m.group(3)}'
            changed = True
    if not changed:
        return False
    own = os.path.splitext(os.path.basename(source))[0] + ".h" if source.endswith(".cpp") else ""
    new = "\n".join(sort_include_blocks(lines, own))
    return new if new != text else False


def rewrite_cmake(tree):
    path = os.path.join(tree, "CMakeLists.txt")
    with open(path) as f:
        text = f.read()
    if NEW_INCLUDE_DIR in text:
        return False
    if OLD_INCLUDE_DIR not in text:
        sys.exit("layer-includes: CMakeLists.txt: bricks_library's include line is not the one "
                 "this script knows; change the script with it")
    return text.replace(OLD_INCLUDE_DIR, NEW_INCLUDE_DIR)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("tree", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    ap.add_argument("--check", action="store_true", help="change nothing; exit 1 if it would")
    args = ap.parse_args()
    tree = os.path.abspath(args.tree)
    libs = library_folders(tree)
    by_name = headers(tree, libs)

    edits = {}
    for top in SOURCE_DIRS:
        for d, _, files in os.walk(os.path.join(tree, top)):
            for f in sorted(files):
                if f.endswith(SOURCE_EXT):
                    source = os.path.relpath(os.path.join(d, f), tree)
                    new = rewrite_source(tree, source, by_name)
                    if new is not False:
                        edits[source] = new
    cmake = rewrite_cmake(tree)
    if cmake is not False:
        edits["CMakeLists.txt"] = cmake

    if args.check:
        for name in sorted(edits):
            print(name)
        return 1 if edits else 0
    for name, text in edits.items():
        with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"layer-includes: {len(edits)} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
