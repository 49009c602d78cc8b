#!/usr/bin/env python3
"""Draws the home-screen icons of the browser build from the game's own sprite data.

    make-icons.py SPRITE_FILE FRAME MANIFEST OUT_DIR

Reads one frame of a .sprite file (the text format of engine/render/SpriteSheet.h) and, for
every icon the web app manifest lists, writes a PNG of that size into OUT_DIR, and iOS's
180-pixel apple-touch-icon.png beside them: the frame, scaled by whole pixels and centred, on
a disc of the manifest's background_color inside a light ring, so that the icon stands out on
a dark wallpaper (the ring) as on a light one (the disc). An icon for "any" use is that disc
on a clear ground; a "maskable" one (and iOS's, which the system rounds) fills the square
with the background and keeps ring and frame inside the central circle of 40 % radius that
every launcher's mask leaves whole. Only the standard library is used.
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


RING = (0x9d, 0xb0, 0xff, 255)  # the light edge of the game's buttons
CLEAR = (0, 0, 0, 0)
APPLE_TOUCH_ICON = ("apple-touch-icon.png", 180)

# The ring's inner and outer radius and the ground outside it, as fractions of the size.
SHAPES = {
    "any": (0.425, 0.48, CLEAR),
    "maskable": (0.335, 0.385, None),  # None: the background fills the square
}


def blend(top, bottom, cover):
    """`top` over `bottom`, covering `cover` (0 to 1) of the pixel."""
    if cover <= 0:
        return bottom
    if cover >= 1:
        return top
    alpha = top[3] * cover + bottom[3] * (1 - cover)
    if alpha == 0:
        return CLEAR
    mix = [(top[i] * top[3] * cover + bottom[i] * bottom[3] * (1 - cover)) / alpha for i in range(3)]
    return tuple(round(v) for v in mix) + (round(alpha),)


def coverage(x, y, size, inner, outer):
    """How much of pixel (x, y) lies inside the disc of radius `outer`, and how much of that
    inside the ring (beyond `inner`), sampled 4 x 4 near the edges."""
    centre = size / 2
    r = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
    if abs(r - inner) > 1 and abs(r - outer) > 1:
        return (1.0 if r <= outer else 0.0), (1.0 if inner < r <= outer else 0.0)
    disc = ring = 0
    for sy in range(4):
        for sx in range(4):
            rs = math.hypot(x + (sx + 0.5) / 4 - centre, y + (sy + 0.5) / 4 - centre)
            disc += rs <= outer
            ring += inner < rs <= outer
    return disc / 16, ring / 16


def draw(frame, size, scale, background, purpose):
    """An icon of size x size pixels: the ring and its disc, the frame scaled by `scale` and
    centred on them."""
    inner, outer, ground = SHAPES[purpose]
    ground = background if ground is None else ground
    inner, outer = inner * size, outer * size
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
            if texel:
                row += bytes(texel)
                continue
            disc, ring = coverage(x, y, size, inner, outer)
            pixel = blend(background, ground, disc)
            row += bytes(blend(RING, pixel, ring / disc if disc else 0))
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
    """The largest whole scale that keeps the frame's corners inside the ring."""
    fh, fw = len(frame), len(frame[0])
    inner = SHAPES[purpose][0] * size - max(1, size // 64)  # a little dark space inside the ring
    return max(1, int(inner / math.hypot(fw / 2, fh / 2)))


def write_icon(frame, name, size, purpose, background, out_dir):
    rows = draw(frame, size, scale_for(frame, size, purpose), background, purpose)
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(png(rows, size))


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
        write_icon(frame, icon["src"], width, icon.get("purpose", "any"), background, out_dir)
    write_icon(frame, APPLE_TOUCH_ICON[0], APPLE_TOUCH_ICON[1], "maskable", background, out_dir)


if __name__ == "__main__":
    main(sys.argv)
