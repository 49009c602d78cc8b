#!/usr/bin/python3
"""Cuts the game's two fonts down to the characters its texts can show, for the browser build.

    web/subset-fonts.py OUT_DIR SOURCE_ROOT

Writes OUT_DIR/latin.ttf (DejaVu Sans) and OUT_DIR/japanese.ttf (IPAGothic): printable ASCII
and every other character that appears in the game's sources and resources, which is every
character the game shows. Whole blocks (Latin-1, the kana, the full-width forms) would cost a
phone 25 KB gzipped for glyphs that no text uses; a new text brings its characters with it at
the next build. The desktop build finds the whole fonts through fontconfig instead.
"""
import pathlib
import re
import subprocess
import sys

from fontTools import subset

FONTS = {
    "latin.ttf": ("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    "japanese.ttf": ("IPAGothic:lang=ja", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"),
}
# Where the texts a player can see come from: the game's code and the date formats.
TEXT_GLOBS = ["game/**/*.h", "game/**/*.cpp", "engine/platform/*.cpp", "resources/**/*.json"]
RANGES = [(0x20, 0x7E)]
# A character written as an escape in C++ ("\u25B6"), counted as the character itself.
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def font_file(pattern, fallback):
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True,
                               check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        found = ""
    return found or fallback


def characters(root):
    chars = {chr(c) for low, high in RANGES for c in range(low, high + 1)}
    for pattern in TEXT_GLOBS:
        for path in root.glob(pattern):
            source = path.read_text(encoding="utf-8")
            chars.update(c for c in source if ord(c) > 0x7E)
            chars.update(chr(int(m.group(1) or m.group(2), 16)) for m in ESCAPE.finditer(source))
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out_dir, root = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out_dir.mkdir(parents=True, exist_ok=True)
    text = characters(root)
    for name, (pattern, fallback) in FONTS.items():
        options = subset.Options()
        options.hinting = False      # the game draws with antialiasing only
        options.layout_features = []
        options.name_IDs = [1, 2]    # family and style are enough
        options.drop_tables += ["FFTM"]  # a font-forge time stamp
        font = subset.load_font(font_file(pattern, fallback), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out_dir / name), options)


if __name__ == "__main__":
    main()
