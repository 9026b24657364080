#!/usr/bin/env python3
"""Lays screenshots side by side in one small PNG, each scaled to the same height.

    tools/contact-sheet.py OUT.png HEIGHT A.png B.png ...

Plain Python (zlib only), for the 8-bit RGB or RGBA PNGs the headless driver writes.
"""
import struct
import sys
import zlib

BACKDROP = (12, 10, 20)
FRAME = (120, 110, 150)  # a thin line round each window, so its shape shows
GAP = 12


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def scaled(img, out_h):
    w, h, ch, rows = img
    out_w = max(1, round(w * out_h / h))
    out = []
    for oy in range(out_h):
        y0, y1 = oy * h // out_h, max(oy * h // out_h + 1, (oy + 1) * h // out_h)
        line = bytearray()
        for ox in range(out_w):
            x0, x1 = ox * w // out_w, max(ox * w // out_w + 1, (ox + 1) * w // out_w)
            # A few samples of the block are enough for a thumbnail and keep this quick.
            ys = range(y0, y1, max(1, (y1 - y0) // 3))
            xs = range(x0, x1, max(1, (x1 - x0) // 3))
            acc, n = [0, 0, 0], 0
            for y in ys:
                r = rows[y]
                for x in xs:
                    acc[0] += r[x * ch]
                    acc[1] += r[x * ch + 1]
                    acc[2] += r[x * ch + 2]
                    n += 1
            line += bytes(v // n for v in acc)
        out.append(line)
    return out_w, out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out_path, out_h = sys.argv[1], int(sys.argv[2])
    tiles = [scaled(read_png(p), out_h) for p in sys.argv[3:]]
    frame = bytes(FRAME)
    for w, rows in tiles:
        rows[0][:] = rows[-1][:] = frame * w
        for r in rows:
            r[0:3] = r[-3:] = frame
    width = sum(w for w, _ in tiles) + GAP * (len(tiles) + 1)
    height = out_h + 2 * GAP
    back = bytes(BACKDROP)
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        line = bytearray(back * GAP)
        for w, rows in tiles:
            ty = y - GAP
            line += rows[ty] if 0 <= ty < out_h else back * w
            line += back * GAP
        raw += line
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(out_path, "wb").write(png)


if __name__ == "__main__":
    main()
