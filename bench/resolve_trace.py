#!/usr/bin/env python3
"""Adds file:line to an allocation trace printed by bench_play.

Reads the trace on standard input and writes it out with each "(bench_play+0xOFFSET)" frame
followed by the source lines addr2line finds for it (inlined calls included, innermost first).
Lines are only found in a build with debug information, e.g. Release with CMAKE_CXX_FLAGS=-g:

    bench_play --benchmark_filter=AllocsPerFrame 2>&1 | bench/resolve_trace.py BUILD/bench/bench_play
"""
import re
import subprocess
import sys

FRAME = re.compile(r"\((bench_play)\+(0x[0-9a-f]+)\)")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    cache = {}
    for line in sys.stdin:
        sys.stdout.write(line)
        m = FRAME.search(line)
        if not m:
            continue
        offset = m.group(2)
        if offset not in cache:
            out = subprocess.run(["addr2line", "-f", "-C", "-i", "-e", binary, offset],
                                 capture_output=True, text=True).stdout.splitlines()
            # addr2line prints function and file:line pairs, innermost inlined call first.
            pairs = [(out[i], out[i + 1]) for i in range(0, len(out) - 1, 2)]
            cache[offset] = pairs
        indent = " " * (len(line) - len(line.lstrip()) + 4)
        # The standard library's own inlined frames say little; keep the project's lines.
        ours = [p for p in cache[offset] if not p[1].startswith("/usr/include/")]
        for function, place in ours or cache[offset][-1:]:
            place = re.sub(r"^.*/work/main/", "", place)
            sys.stdout.write(f"{indent}at {place}  [{function[:90]}]\n")


if __name__ == "__main__":
    main()
