#!/usr/bin/env python3
"""Compares pictures pixel for pixel: every PNG of folder A with the one of the same name in B.

    tools/compare-png.py A B        e.g. tools/compare-png.py docs /tmp/shots

Prints "same" or "DIFFER" (with how many pixels and where) for each, "missing" for a picture B
lacks, and exits 1 unless all are the same. Needs nothing beyond Python: 8-bit RGB and RGBA,
not interlaced, as the game's screenshots are.
"""
import os
import struct
import sys
import zlib


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"compare-png: {path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"compare-png: {path}: only 8-bit RGB or RGBA without interlace")
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), w * bpp
    out, prev, i = bytearray(), bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, bpp, bytes(out)


def compare(a, b):
    if open(a, "rb").read() == open(b, "rb").read():
        return None
    wa, ha, pa, da = decode(a)
    wb, hb, pb, db = decode(b)
    if (wa, ha) != (wb, hb):
        return f"{wa}x{ha} against {wb}x{hb}"
    if pa != pb:
        return "RGB against RGBA"
    xs, ys = [], []
    for k in range(0, len(da), pa):
        if da[k:k + pa] != db[k:k + pa]:
            xs.append(k // pa % wa)
            ys.append(k // pa // wa)
    if not xs:
        return None
    return f"{len(xs)} pixels, x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    left, right = sys.argv[1], sys.argv[2]
    bad = 0
    for name in sorted(os.listdir(left)):
        if not name.endswith(".png"):
            continue
        other = os.path.join(right, name)
        if not os.path.exists(other):
            print(f"missing {name}")
            bad += 1
            continue
        why = compare(os.path.join(left, name), other)
        print(f"same    {name}" if why is None else f"DIFFER  {name}: {why}")
        bad += why is not None
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
