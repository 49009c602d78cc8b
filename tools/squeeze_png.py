#!/usr/bin/env python3
"""Rewrites PNG files in place with their image data deflated at level 9: as palette indices
when a picture has at most 256 colours (the game's flat pixel art mostly has), else with each
row filtered against the row above ("up").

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


def truecolour(header, pixels):
    rows, previous = [], bytes(len(pixels[0]))
    for row in pixels:
        rows.append(b"\x02" + bytes((a - b) & 0xFF for a, b in zip(row, previous)))
        previous = row
    return chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))


def indexed(width, height, colour, pixels):
    """The picture as palette indices (a third of the bytes or less), when it has at most 256
    colours; else None."""
    size = 4 if colour == 6 else 3
    index = {}
    rows = []
    for row in pixels:
        line = bytearray(b"\x00")
        for x in range(0, len(row), size):
            texel = row[x:x + size]
            if texel not in index:
                if len(index) == 256:
                    return None
                index[texel] = len(index)
            line.append(index[texel])
        rows.append(bytes(line))
    colours = list(index)
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    out = chunk(b"IHDR", header) + chunk(b"PLTE", b"".join(c[:3] for c in colours))
    if size == 4 and any(c[3] != 255 for c in colours):
        out += chunk(b"tRNS", bytes(c[3] for c in colours))
    return out + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))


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
    pixels = []
    for y in range(height):
        start = y * (stride + 1)
        if raw[start] != 0:
            raise SystemExit(f"{path}: expected unfiltered rows")
        pixels.append(raw[start + 1:start + 1 + stride])
    out = data[:8] + (indexed(width, height, colour, pixels) or truecolour(header, pixels)) + chunk(b"IEND", b"")
    open(path, "wb").write(out)
    return len(data), len(out)


def main():
    for path in sys.argv[1:]:
        before, after = squeeze(path)
        print(f"{path}: {before} -> {after} bytes")


if __name__ == "__main__":
    main()
