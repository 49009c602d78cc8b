#!/usr/bin/env python3
"""Rewrites PNG files in place with their image data deflated at level 9 and each row
filtered against the row above ("up"), which suits the game's flat pixel art.

The game's screenshot writer stores its pixels uncompressed (simple and always valid); the
pictures kept in docs/ go through this first.

    python3 tools/squeeze_png.py FILE.png ...
"""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def squeeze(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    parts = list(chunks(data))
    header = dict(parts)[b"IHDR"]
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    if depth != 8 or colour not in (2, 6):
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures")
    stride = width * (4 if colour == 6 else 3)
    raw = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    rows, previous = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        if raw[start] != 0:
            raise SystemExit(f"{path}: expected unfiltered rows")
        row = raw[start + 1:start + 1 + stride]
        rows.append(b"\x02" + bytes((a - b) & 0xFF for a, b in zip(row, previous)))
        previous = row
    packed = zlib.compress(b"".join(rows), 9)
    out = data[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", packed) + chunk(b"IEND", b"")
    open(path, "wb").write(out)
    return len(data), len(out)


def main():
    for path in sys.argv[1:]:
        before, after = squeeze(path)
        print(f"{path}: {before} -> {after} bytes")


if __name__ == "__main__":
    main()
