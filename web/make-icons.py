#!/usr/bin/env python3
"""Draws the home-screen icons of the browser build from the game's own sprite data.

    make-icons.py SPRITE_FILE FRAME MANIFEST OUT_DIR

Reads one frame of a .sprite file (the text format of engine/render/SpriteSheet.h) and, for
every icon the web app manifest lists, writes a PNG of that size into OUT_DIR: the frame on
the manifest's background_color, scaled by whole pixels and centred. An icon for "any" use
fills 80 % of the icon's height; a "maskable" one keeps the frame inside the central circle
of 40 % radius that every launcher's mask leaves whole. Only the standard library is used.
"""
import json
import math
import os
import struct
import sys
import zlib


def parse_colour(text):
    text = text.lstrip("#")
    if len(text) not in (6, 8):
        raise ValueError(f"colour {text!r} is not RRGGBB or RRGGBBAA")
    rgba = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(rgba + [255] * (4 - len(rgba)))


def read_frame(path, name):
    """The frame's rows as lists of RGBA tuples (None for a transparent texel)."""
    palette = {".": None}
    frames = {}
    current = None
    in_palette = False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if current is not None:
                if line.strip() == "":
                    current = None
                else:
                    frames[current[0]].append(line)
                continue
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "palette":
                in_palette = True
            elif words[0] == "frame":
                in_palette = False
                current = (words[1],)
                frames[words[1]] = []
            elif words[0] in ("ppu", "pivot"):
                in_palette = False
            elif in_palette and len(words) == 2 and len(words[0]) == 1:
                colour = parse_colour(words[1])
                palette[words[0]] = None if colour[3] == 0 else colour
            else:
                raise ValueError(f"{path}:{number}: not understood: {line!r}")
    if name not in frames:
        raise ValueError(f"{path} has no frame {name!r} (it has {', '.join(frames)})")
    rows = frames[name]
    width = max(len(r) for r in rows)
    return [[palette[c] for c in r.ljust(width, ".")] for r in rows]


def draw(frame, size, scale, background):
    """An icon of size x size pixels: the frame scaled by `scale`, centred on the background."""
    fh, fw = len(frame), len(frame[0])
    left = (size - fw * scale) // 2
    top = (size - fh * scale) // 2
    rows = []
    for y in range(size):
        fy = (y - top) // scale if y >= top else -1
        row = bytearray()
        for x in range(size):
            fx = (x - left) // scale if x >= left else -1
            texel = frame[fy][fx] if 0 <= fy < fh and 0 <= fx < fw else None
            row += bytes(texel if texel else background)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def scale_for(frame, size, purpose):
    fh, fw = len(frame), len(frame[0])
    if purpose == "maskable":
        # The frame's corners stay inside the circle of radius 0.4 * size.
        return max(1, int(0.4 * size / math.hypot(fw / 2, fh / 2)))
    return max(1, int(0.8 * size / max(fw, fh)))


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: make-icons.py SPRITE_FILE FRAME MANIFEST OUT_DIR")
    sprite, frame_name, manifest_path, out_dir = argv[1:]
    frame = read_frame(sprite, frame_name)
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    background = parse_colour(manifest["background_color"])
    for icon in manifest["icons"]:
        width, height = (int(v) for v in icon["sizes"].split("x"))
        if width != height:
            raise ValueError(f"icon {icon['src']} is not square")
        purpose = icon.get("purpose", "any")
        rows = draw(frame, width, scale_for(frame, width, purpose), background)
        with open(os.path.join(out_dir, icon["src"]), "wb") as f:
            f.write(png(rows, width))


if __name__ == "__main__":
    main(sys.argv)
