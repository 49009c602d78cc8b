#!/usr/bin/env python3
"""Writes the stage content: the pieces in resources/Stages/, the depth table
resources/Masters/stage_data.json and the look tiles in resources/Sprites/stage.sprite.

The game makes one promise: the same look means the same safe side. So every look here is one
block pattern, one decoration motif, one palette, one shape and one safe side, wherever a level
uses it; the choice is blind until the character falls past the edge (what is in sight is
mirror-symmetric and holds no needle), and only level 1's start piece teaches openly.

Before it writes anything the script checks its own output against the game's rules (the moves
of game/stage/StageRoute.h, the blind choice, the continue room, the looks) and refuses to write
content that breaks one. It prints the counts of looks and shapes. Python 3, not needed to build,
play or test the game; tools/stage_check checks the same rules on the files.

    python3 tools/make_stage_pieces.py           # check, then write
    python3 tools/make_stage_pieces.py --check   # check only
"""
import json
import os
import random
import sys

W = 18
HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources")
STAGES = os.path.join(RES, "Stages")
SHEET = os.path.join(RES, "Sprites", "stage.sprite")
WALL_SHEET = os.path.join(RES, "Sprites", "wall.sprite")
DATA = os.path.join(RES, "Masters", "stage_data.json")
INFO = os.path.join(RES, "Masters", "stage_info.json")

START, TYPE_1, TYPE_2, TYPE_3, END = 0, 1, 2, 3, 100
SIGHT_ABOVE, SIGHT_BELOW = 25, 15   # rows F-25 .. F+15 can be in view around feet row F
ABOVE = 7                           # rows of every choice grid above the first landing's feet
TYPE_START_ROW = 2                  # the start point's row of a falling piece
BAND = {START: 96, TYPE_1: 120, TYPE_2: 120}

# --------------------------------------------------------------------------------------------
# Shapes. A shape is the right half of a piece (columns 9..16; column 17 is the wall), mirrored
# onto the left; its codes per column:
#   0 ground at the first landing's height   1, 2 one, two blocks higher   a, b one, two lower
#   g a gap: a shallow pit whose floor lies one block below the ground it is jumped from, so
#     that a missed jump costs a climb out (one block up toward the edge), never a life
#   c the chute (the choice)                 P a tall pillar
# `roof` puts rock over columns at a height above the feet: 2 leaves a low tunnel (no jump
# inside), 4 a cave whose roof lets a jump pass.

SHAPES = {
    "plain":      dict(half="000000cc", moves="a plain run to the edge"),
    "step":       dict(half="000111cc", moves="one step up"),
    "stairs":     dict(half="001122cc", moves="two steps up"),
    "drop":       dict(half="000aaacc", moves="a step down"),
    "gap1":       dict(half="000g00cc", moves="a one-column gap"),
    "gap2":       dict(half="00gg00cc", moves="a two-column gap"),
    "gap3":       dict(half="0ggg00cc", moves="a three-column gap right beside the landing"),
    "gapup":      dict(half="00g011cc", moves="a gap onto a short run, then a step up"),
    "tunnel":     dict(half="000000cc", roof=(2, 11, 14), moves="a low tunnel to the edge (no room to jump)"),
    "bump":       dict(half="001100cc", moves="a bump: up one, down one"),
    "pit":        dict(half="0aaaa0cc", moves="down into a wide pit and up out of it"),
    "ledge":      dict(half="0000bbcc", moves="a drop of two onto a low ledge"),
    "gapstep":    dict(half="011g11cc", moves="up one, then a gap at that height"),
    "pillar":     dict(half="0000ccPP", moves="a short run; the chute lies inside a pillar"),
    "cave":       dict(half="00gg00cc", roof=(4, 10, 15), moves="a two-column gap under a cave roof"),
    "twogaps":    dict(half="0g00g0cc", moves="two one-column gaps"),
    "steppillar": dict(half="0011ccPP", moves="a step up to a chute inside a pillar"),
    "downgap":    dict(half="0aagaacc", moves="a step down, then a gap at the lower height"),
    "hop":        dict(half="012g22cc", moves="two steps up, then a gap at the top"),
    "hill":       dict(half="0110aacc", moves="over a hill and down a step"),
}
FEET = {"0": 0, "1": -1, "2": -2, "a": 1, "b": 2}
JUMPING = {k for k, s in SHAPES.items()
           if any(c in s["half"] for c in "12g")}

# --------------------------------------------------------------------------------------------
# Tiles: block patterns (L light, B base, D dark, A accent) and decoration motifs (X main,
# Y second, Z dark). 8x8 texels each.

PATTERNS = {
    "brick":    ["LLLDLLLL", "BBBDBBBB", "BBBDBBBB", "DDDDDDDD", "LLLLLLLD", "BBBBBBBD", "BBBBBBBD", "DDDDDDDD"],
    "stripes":  ["BLLBBDDB", "LLBBDDBB", "LBBDDBBL", "BBDDBBLL", "BDDBBLLB", "DDBBLLBB", "DBBLLBBD", "BBLLBBDD"],
    "checker":  ["LBBBDDDD", "BBBBDDDD", "BBBBDDDD", "BBBBDDDD", "DDDDLBBB", "DDDDBBBB", "DDDDBBBB", "DDDDBBBB"],
    "dots":     ["BBBBBBBB", "BLLBBBBB", "BLDBBBBB", "BBBBBBBB", "BBBBBLLB", "BBBBBLDB", "BBBBBBBB", "DDDDDDDD"],
    "zigzag":   ["LBBBBBBL", "BLBBBBLB", "BBLBBLBB", "BBBLLBBB", "DBBBBBBD", "BDBBBBDB", "BBDBBDBB", "BBBDDBBB"],
    "scales":   ["BLLBBLLB", "LBBLLBBL", "BBBBBBBB", "DBBDDBBD", "LBBLLBBL", "BLLBBLLB", "BBBBBBBB", "BDDBBDDB"],
    "waves":    ["BBBBBBBB", "BLLBBBBB", "LBBLBBBL", "BBBBLLLB", "BBBBBBBB", "BDDBBBBB", "DBBDBBBD", "BBBBDDDB"],
    "crosses":  ["BBBBBBBB", "BBBLBBBB", "BBBLBBBB", "BLLLLLBB", "BBBLBBBB", "BBBLBBBB", "BBBBBBBB", "DDDDDDDD"],
    "diamonds": ["BBBLLBBB", "BBLAALBB", "BLAAAALB", "LAAAAAAL", "DAAAAAAD", "BDAAAADB", "BBDAADBB", "BBBDDBBB"],
    "planks":   ["LBBDLBBD", "LBDDLBBD", "LBBDLBBD", "LBBDLBBD", "LBBDLDBD", "LBBDLBBD", "LBBDLBBD", "DDDDDDDD"],
    "tiles":    ["LLLLLLLD", "LBBBBBBD", "LBBBBBBD", "LBBABBBD", "LBBBBBBD", "LBBBBBBD", "LBBBBBBD", "DDDDDDDD"],
    "bands":    ["LLLLLLLL", "BBBBBBBB", "DDDDDDDD", "BBBBBBBB", "AAAAAAAA", "BBBBBBBB", "DDDDDDDD", "BBBBBBBB"],
    "gravel":   ["BDBBLBBB", "BBBDBBLB", "LBBBBDBB", "BBDBBBBL", "BLBBDBBB", "DBBBBLBD", "BBLBDBBB", "BBBBBBDB"],
}

MOTIFS = {
    "vine":      (["..X.....", "..XX....", "...X.YY.", "...XYY..", "..XX....", ".YYX....", "..YX....", "...X...."], "4fc24a", "9be37a", "2b6e33"),
    "flame":     (["...X....", "...XX...", "..XXX...", "..XYXX..", ".XXYYX..", ".XYYYX..", ".XYZYX..", "..XXXX.."], "ff7a1e", "ffd84a", "fff4c0"),
    "crystal":   (["....X...", "...XYX..", "...XYX..", ".X.XYX..", "XYXXYX..", "XYXXYXX.", "XYXXYXYX", "ZZZZZZZZ"], "7ae8f5", "e8fbff", "3a5a8a"),
    "skull":     (["..XXXX..", ".XXXXXX.", ".XZXXZX.", ".XZXXZX.", ".XXXXXX.", "..XZZX..", "..XYXY..", "........"], "ece8dc", "b8b2a0", "22222a"),
    "mushroom":  (["..XXXX..", ".XYXXXX.", "XXXXYXXX", "XXXXXXXX", "...ZZ...", "...ZZ...", "..ZZZZ..", "........"], "e8403a", "ffffff", "f0e0c0"),
    "lantern":   (["...Z....", "..ZZZ...", ".XXXXX..", ".XXYXX..", ".XXYXX..", ".XXXXX..", "..ZZZ...", "...Z...."], "ffb02e", "fff0a0", "3a2a1a"),
    "star":      (["...XX...", "...XX...", "XXXYYXXX", ".XXYYXX.", "..XXXX..", ".XX..XX.", ".X....X.", "........"], "fff27a", "ffffff", "c0a030"),
    "bone":      (["XX......", "XXX.....", ".XYX....", "..XYX...", "...XYX..", "....XYX.", ".....XXX", "......XX"], "f4efe0", "c8c0a8", "8a826a"),
    "shell":     (["...XX...", "..XYYX..", ".XYXXYX.", "XYXYYXYX", "XYXYYXYX", ".XXYYXX.", "..XXXX..", "...ZZ..."], "f8c8a8", "e88a6a", "a05a3a"),
    "rune":      ([".YYYYYY.", ".YXXYYY.", ".YXYXYY.", ".YXXYYY.", ".YXYYXY.", ".YXYYYY.", ".YYYYYY.", ".ZZZZZZ."], "5af0ff", "9aa2b4", "1a1c22"),
    "snowflake": (["...X....", ".X.X.X..", "..XXX...", "XXXYXXX.", "..XXX...", ".X.X.X..", "...X....", "........"], "ffffff", "9ad8ff", "5a8ab0"),
    "flower":    (["..X.X...", ".XXYXX..", "..XYX...", ".XXYXX..", "..X.X...", "...Z....", "..ZZ....", "...Z...."], "ff6ab0", "fff27a", "3f9b4a"),
    "spider":    (["X..Z..X.", ".X.Z.X..", "..XXX...", "XXXYXXX.", "..XXX...", ".X...X..", "X.....X.", "........"], "dcdce8", "ff3a3a", "d0d0d0"),
    "eye":       (["........", "..XXXX..", ".XYYYYX.", "XYYZZYYX", "XYYZZYYX", ".XYYYYX.", "..XXXX..", "........"], "a898d8", "f0f0e0", "c02a2a"),
    "acorn":     (["...Z....", "..YYYY..", ".YYYYYY.", ".XXXXXX.", ".XXXXXX.", "..XXXX..", "...XX...", "........"], "d0904a", "9a7448", "5a3818"),
    "smoke":     (["........", "....XX..", "..XXYYX.", ".XYYYXX.", "XXYYXXXX", ".XXXXXX.", "...Z.Z..", "........"], "aca4ac", "dcd4d8", "8a2c26"),
    "leaf":      (["......X.", "....XXX.", "..XXYX..", ".XXYXX..", ".XYXX...", "XYXX....", "Y.......", "........"], "8ae05a", "2b6e33", "2b6e33"),
}

# Palettes: light, base, dark, accent.
PALETTES = {
    "green":  ("7fd36f", "3f9b4a", "2b6e33", "b8f0a0"),
    "red":    ("e5837a", "c2493f", "8a2c26", "f0a090"),
    "purple": ("b18ae0", "7d4bb0", "52307a", "d0b8f0"),
    "stone":  ("b4b8c2", "7a7f8c", "4a4e58", "d8dbe2"),
    "teal":   ("6fd6c8", "2a9a8c", "1a615a", "b0f0e8"),
    "brown":  ("c79a62", "8a5a2e", "5a3818", "e0c090"),
    "gold":   ("f5d77c", "d9a93c", "9c7424", "fff0b0"),
    "blue":   ("7aa8f0", "3a64c0", "22397a", "b0ccff"),
    "ice":    ("f0f8ff", "b8d8ec", "7aa4c4", "ffffff"),
    "orange": ("f6b15a", "e07a1e", "9a4a10", "ffd8a0"),
    "bone":   ("f2e6c8", "d2c2a0", "9a8a6a", "fff8e8"),
    "pink":   ("f5b0d0", "e07aa8", "a04a78", "ffd8ea"),
    "black":  ("8e8e9e", "5a5a68", "34343e", "aaaaba"),
    "navy":   ("4a6a9a", "1e3458", "0e1a30", "7a9ac8"),
}


# Back walls: what the player sees behind the blocks, one per look (wall_<look>, 8x8 texels in
# Sprites/wall.sprite), drawn over the whole piece behind blocks, decorations and the character.
# W is the wall's main tone, V its second; both dark and close, so that the wall stays calm
# behind everything that matters. Every look has its own pattern.

WALL_PATTERNS = {
    "roots":    ["WWWVWWWW", "WWWVWWWW", "WWVWVWWW", "WVWWWVWW", "WWWWWWVW", "WWWWWWWV", "VWWWWWWW", "WVWWWWWW"],
    "cracks":   ["WWWWWWWW", "WVWWWWWW", "WWVWWWWW", "WWVVWWWW", "WWWWVWWW", "WWWWVVWW", "WWWWWWVW", "WWWWWWWW"],
    "specks":   ["WWWWWWWW", "WWWWWWWW", "WWVWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWVW", "WWWWWWWW"],
    "arches":   ["WWWWWWWW", "WWVVVVWW", "WVWWWWVW", "VWWWWWWV", "VWWWWWWV", "VWWWWWWV", "VWWWWWWV", "VWWWWWWV"],
    "ripples":  ["WWWWWWWW", "WWWWWWWW", "WVVWWWWW", "VWWVWWWV", "WWWWVVVW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"],
    "boards":   ["VWWWWWWW", "VWWWWWWW", "VWWWWWWW", "VWWWWWWW", "VWWWWWWW", "VWWWWWWW", "VWWWWWWW", "VWWWWWWW"],
    "lattice":  ["VWWWWWWV", "WVWWWWVW", "WWVWWVWW", "WWWVVWWW", "WWWVVWWW", "WWVWWVWW", "WVWWWWVW", "VWWWWWWV"],
    "stars":    ["WWWWWWWW", "WWVWWWWW", "WVVVWWWW", "WWVWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWVWW", "WWWWWWWW"],
    "hexes":    ["WWVVVVWW", "WVWWWWVW", "VWWWWWWV", "VWWWWWWV", "WVWWWWVW", "WWVVVVWW", "WWWVVWWW", "WWWVVWWW"],
    "chevrons": ["VWWWWWWV", "WVWWWWVW", "WWVWWVWW", "WWWVVWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"],
    "courses":  ["WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "VVVVVVVV"],
    "rings":    ["WWWWWWWW", "WWVVVWWW", "WVWWWVWW", "WVWWWVWW", "WVWWWVWW", "WWVVVWWW", "WWWWWWWW", "WWWWWWWW"],
    "weave":    ["VVVWWWWW", "WWWWWVWW", "WWWWWVWW", "WWWWWVWW", "WWWWVVVW", "WVWWWWWW", "WVWWWWWW", "WVWWWWWW"],
    "drips":    ["WVWWWWWW", "WVWWWWWW", "WVWWWWWW", "WWWWWWWW", "WWWWWVWW", "WWWWWVWW", "WWWWWVWW", "WWWWWWWW"],
    "grid":     ["WWWWWWWV", "WWWWWWWV", "WWWWWWWV", "WWWWWWWV", "WWWWWWWV", "WWWWWWWV", "WWWWWWWV", "VVVVVVVV"],
    "dashes":   ["WWWWWWWW", "WVVVWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWVVV", "WWWWWWWW", "WWWWWWWW"],
    "steps":    ["VVVVWWWW", "WWWVWWWW", "WWWVWWWW", "WWWVWWWW", "WWWVVVVV", "WWWWWWWV", "WWWWWWWV", "WWWWWWWV"],
    "studs":    ["WWWWWWWW", "WVVWWWWW", "WVVWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWVVW", "WWWWWVVW", "WWWWWWWW"],
    "hatch":    ["WWWWWWWV", "WWWWWWVW", "WWWWWVWW", "WWWWVWWW", "WWWVWWWW", "WWVWWWWW", "WVWWWWWW", "VWWWWWWW"],
    "quads":    ["WWWVWWWV", "WWWVWWWV", "WWWVWWWV", "VVVVVVVV", "WWWVWWWV", "WWWVWWWV", "WWWVWWWV", "VVVVVVVV"],
    "bubbles":  ["WWWWWWWW", "WVVWWWWW", "VWWVWWWW", "VWWVWWWW", "WVVWWWWW", "WWWWWVWW", "WWWWVWVW", "WWWWWVWW"],
    "scales":   ["WWWWWWWW", "WWWWWWWW", "VWWWWWWV", "WVWWWWVW", "WWVVVVWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"],
    "moons":    ["WWWWWWWW", "WWVVWWWW", "WVWWWWWW", "WVWWWWWW", "WWVVWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"],
    "zigzag":   ["WWWWWWWW", "WWWWWWWW", "WVWWWVWW", "VWVWVWVW", "WWWVWWWV", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"],
    "bands":    ["WWWWWWWW", "WWWWWWWW", "VVVVVVVV", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "VVVVVVVV", "WWWWWWWW"],
    "plain":    ["WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWV"],
}

# Per look: pattern, main tone, second tone. "gold" is the end pieces' plain wall.
WALLS = {
    "moss":    ("roots",    "15301c", "1f4427"),
    "ember":   ("cracks",   "2e1010", "4e1c14"),
    "grotto":  ("specks",   "1c1430", "342658"),
    "crypt":   ("arches",   "1a1e26", "2a303c"),
    "reef":    ("ripples",  "0a2828", "144242"),
    "forest":  ("boards",   "281a0e", "3a2816"),
    "temple":  ("lattice",  "2c2210", "443418"),
    "night":   ("stars",    "0a1030", "1e2c62"),
    "glacier": ("hexes",    "142434", "22384e"),
    "bazaar":  ("chevrons", "301808", "4a280e"),
    "ossuary": ("courses",  "2a2418", "3e3624"),
    "garden":  ("rings",    "2c1222", "4a2038"),
    "lair":    ("weave",    "121216", "26262e"),
    "abyss":   ("drips",    "050812", "0e1628"),
    "forge":   ("grid",     "261208", "3e2010"),
    "meadow":  ("dashes",   "182a10", "28421a"),
    "ruin":    ("steps",    "262620", "3a3a30"),
    "cinder":  ("studs",    "1e1a1e", "332c32"),
    "geode":   ("hatch",    "2e0e2a", "4a1a42"),
    "tomb":    ("quads",    "2a2018", "40322a"),
    "lagoon":  ("bubbles",  "0c1838", "182a56"),
    "grove":   ("scales",   "1c2410", "2e3a1c"),
    "shrine":  ("moons",    "300c14", "4c1822"),
    "frost":   ("zigzag",   "201c34", "332e50"),
    "dusk":    ("bands",    "24122e", "3a2048"),
    "gold":    ("plain",    "2a2210", "362c16"),
}
MIN_MOTIF_CONTRAST = 3.0   # a decoration's main colour against its wall's (WCAG ratio)
MIN_WALL_DELTA = 10.0      # CIE76 distance of two walls' main tones that counts as clearly distinct

class Look:
    def __init__(self, name, pattern, motif, palette, shape, side, level, twin=None):
        self.name, self.pattern, self.motif, self.palette = name, pattern, motif, palette
        self.shape, self.side, self.level, self.twin = shape, side, level, twin


R, L = 1, -1
LOOKS = [
    Look("moss",    "brick",    "vine",      "green",  "plain",      L, 1),
    Look("ember",   "zigzag",   "flame",     "red",    "step",       R, 2),
    Look("grotto",  "dots",     "crystal",   "purple", "gap1",       L, 3),
    Look("crypt",   "crosses",  "skull",     "stone",  "drop",       R, 3),
    Look("reef",    "waves",    "shell",     "teal",   "gap2",       R, 4),
    Look("forest",  "planks",   "mushroom",  "brown",  "tunnel",     L, 4),
    Look("temple",  "diamonds", "rune",      "gold",   "stairs",     L, 5),
    Look("night",   "checker",  "star",      "blue",   "bump",       R, 6),
    Look("glacier", "scales",   "snowflake", "ice",    "gapup",      L, 6),
    Look("bazaar",  "stripes",  "lantern",   "orange", "pit",        R, 7),
    Look("ossuary", "tiles",    "bone",      "bone",   "ledge",      R, 8),
    Look("garden",  "bands",    "flower",    "pink",   "gap3",       L, 8),
    Look("lair",    "gravel",   "spider",    "black",  "gapstep",    R, 9),
    Look("abyss",   "dots",     "eye",       "navy",   "pillar",     L, 10),
    Look("forge",   "brick",    "flame",     "orange", "cave",       R, 10),
    Look("meadow",  "planks",   "leaf",      "green",  "twogaps",    L, 11),
    # Look-alikes: the palette and blocks of an earlier look, another motif, the other side.
    Look("ruin",    "brick",    "skull",     "green",  "steppillar", R, 12, twin="moss"),
    Look("cinder",  "zigzag",   "smoke",      "red",    "downgap",    L, 13, twin="ember"),
    Look("geode",   "dots",     "star",      "purple", "gap1",       R, 14, twin="grotto"),
    Look("tomb",    "crosses",  "rune",      "stone",  "drop",       L, 15, twin="crypt"),
    Look("lagoon",  "waves",    "crystal",   "teal",   "hop",        L, 16, twin="reef"),
    Look("grove",   "planks",   "acorn",      "brown",  "tunnel",     R, 17, twin="forest"),
    Look("shrine",  "diamonds", "lantern",   "gold",   "bump",       R, 18, twin="temple"),
    Look("frost",   "scales",   "shell",     "ice",    "gapup",      R, 19, twin="glacier"),
    Look("dusk",    "stripes",  "eye",       "orange", "hill",       L, 20, twin="bazaar"),
]
BY_NAME = {lk.name: lk for lk in LOOKS}
NUMBER = {lk.name: i + 1 for i, lk in enumerate(LOOKS)}  # the column of its TYPE_1 and TYPE_2 pieces

# --------------------------------------------------------------------------------------------
# Pieces


class Piece:
    def __init__(self, name, category, number, look, side, grid, open_=False):
        self.name, self.category, self.number, self.look, self.side = name, category, number, look, side
        self.grid, self.open = grid, open_
        self.start_row = next(r for r, row in enumerate(grid) if "S" in row)

    def at(self, col, row):
        if col < 0 or col >= W or row < 0 or row >= len(self.grid):
            return "."
        return self.grid[row][col]


def decoration_cells(look):
    """Three mirrored pairs of decorations in the air above the landing, the same for every
    piece of a look (seeded by its name), different between looks."""
    rng = random.Random(look.name)
    spots = [(c, r) for r in range(1, ABOVE - 1) for c in range(1, 8) if not (c >= 6 and r >= 2)]
    rng.shuffle(spots)
    chosen = []
    for c, r in spots:
        if all(abs(c - c2) + abs(r - r2) > 2 for c2, r2 in chosen):
            chosen.append((c, r))
        if len(chosen) == 3:
            break
    return chosen


def ground_rows(half):
    """Feet rows per column of the right half: the ground's, and a pit's floor (one below the
    ground the gap is jumped from, the nearest ground toward the centre)."""
    F = ABOVE
    feet, pits, near = {}, {}, F
    for i, ch in enumerate(half):
        col = 9 + i
        if ch in FEET:
            feet[col] = near = F + FEET[ch]
        elif ch == "g":
            pits[col] = near + 1
    return feet, pits


def choice_grid(look, category, open_=False):
    """The grid of a choice piece of `look`: the first landing's feet row is ABOVE; a START
    piece stands there, any other falls onto it from TYPE_START_ROW."""
    shape = SHAPES[look.shape]
    half = shape["half"]
    F = ABOVE
    feet, pits = ground_rows(half)
    lowest = max(list(feet.values()) + list(pits.values()))
    needles = max(lowest + 16, F + 17)
    door = needles + 1
    rows = needles + 6
    g = [["."] * W for _ in range(rows)]

    def fill(col, top, bottom, ch="#"):
        for r in range(max(top, 0), min(bottom, rows - 1) + 1):
            g[r][col] = ch

    def both(col, top, bottom, ch="#"):
        fill(col, top, bottom, ch)
        fill(W - 1 - col, top, bottom, ch)

    both(0, 0, rows - 1)
    chute = [9 + i for i, ch in enumerate(half) if ch == "c"]
    for i, ch in enumerate(half):
        col = 9 + i
        if ch in FEET:
            both(col, feet[col] + 1, rows - 1)
        elif ch == "g":
            both(col, pits[col] + 1, rows - 1)
        elif ch == "P":
            both(col, F - 3, rows - 1)
    if "roof" in shape:
        height, first, last = shape["roof"]
        for col in range(first, last + 1):
            level = feet.get(col, pits.get(col, F + 1) - 1)
            both(col, level - height - 1, level - height)
    # The chutes: the wrong one ends in needles, the safe one passes a camera trigger, then a door.
    for col in chute:
        safe = col if look.side > 0 else W - 1 - col
        wrong = W - 1 - safe
        g[F + 3][safe] = "c"
        g[door][safe] = "d"
        fill(safe, door + 2, rows - 1)
        if open_:
            # Level 1 teaches: the wrong chute is a short drop onto needles in plain sight (5
            # rows down: in view on the shortest game area, 7 rows below the character), resting
            # on rock so that the fallen body stops on them, in view, and dies once.
            g[F + 5][wrong] = "^"
            fill(wrong, F + 6, rows - 1)
        else:
            g[needles][wrong] = "^"
            fill(wrong, needles + 1, rows - 1)
    for c, r in decoration_cells(look):
        for col in (c, W - 1 - c):
            if g[r][col] == ".":
                g[r][col] = "+"
    start = F if category == START else TYPE_START_ROW
    g[start][9] = "S"
    return ["".join(row) for row in g]


def end_grid(seed):
    """Falls into a bowl whose floor holds the diamond, with open air above it."""
    rows = 14
    g = [["."] * W for _ in range(rows)]
    for r in range(rows):
        g[r][0] = g[r][W - 1] = "#"
    s = 2
    g[s][9] = "S"
    floor = s + 10
    for r in (floor, floor + 1):
        for i in range(1, W - 1):
            g[r][i] = "#"
    g[floor - 1][8] = g[floor - 1][9] = "*"
    for r in range(0, floor - 2):
        for i in range(2, W - 2):
            if g[r][i] == "." and (i * 7 + r * 13 + seed * 5) % 23 == 0:
                g[r][i] = "+"
    return ["".join(row) for row in g]


# --------------------------------------------------------------------------------------------
# The moves (as game/stage/StageRoute.cpp)


def block(p, col, row):
    return col < 0 or col >= W or p.at(col, row) == "#"


def plain(p, col, row):
    return 0 <= col < W and p.at(col, row) in ".+S"


def next_move(p, c, f, s):
    n = c + s
    if not 0 <= n < W:
        return ("stuck", c, f)
    if block(p, n, f):
        if not any(block(p, x, y) for x, y in ((n, f - 1), (n, f - 2), (c, f - 1), (c, f - 2))):
            return ("jumpup", n, f - 1)
        return ("stuck", c, f)
    if block(p, n, f + 1):
        return ("walk", n, f)
    for k in range(2, 5):
        t = c + k * s
        if not 0 <= t < W:
            break
        if block(p, t, f + 1) and not block(p, t, f):
            feet = f
        elif block(p, t, f) and not block(p, t, f - 1):
            feet = f - 1
        else:
            continue
        for j in range(1, k):
            for r in range(f - 2, f + 1):
                if block(p, c + j * s, r):
                    return ("stuck", c, f)
        return ("jumpacross", t, feet)
    for drop in (1, 2):
        if not plain(p, n, f + drop):
            break
        if block(p, n, f + drop + 1):
            return ("stepdown", n, f + drop)
    return ("commit", n, f)


def follow(p, col, row, side):
    cells, moves = [(col, row)], []
    while True:
        m = next_move(p, col, row, side)
        moves.append(m[0])
        if m[0] in ("commit", "stuck"):
            return cells, m, moves
        col, row = m[1], m[2]
        cells.append((col, row))


def first_landing(p):
    s = p.start_row
    if p.category == START:
        return (9, s) if not block(p, 9, s) and block(p, 9, s + 1) else None
    for r in range(s, len(p.grid)):
        if p.at(8, r) == "#" or p.at(9, r) == "#":
            return None if r == s else ((9 if p.at(9, r) == "#" else 8), r - 1)
        if not (plain(p, 8, r) and plain(p, 9, r)):
            return None
    return None


def fall(p, col, row):
    """Falls down `col` from `row`: (what stops it, its row, rows of camera triggers passed)."""
    cams = []
    for r in range(row, len(p.grid)):
        ch = p.at(col, r)
        if ch == "c":
            cams.append(r)
        if ch in "#^d*":
            return ch, r, cams
    return ".", len(p.grid), cams


def drawn(ch):
    return ch if ch in "#^*+" else "."


def sight(p, f):
    return ["".join(drawn(p.at(c, r)) for c in range(W)) for r in range(f - SIGHT_ABOVE, f + SIGHT_BELOW + 1)]


# --------------------------------------------------------------------------------------------
# The self-check


def check_piece(p):
    faults = []

    def fault(why):
        faults.append(f"{p.name}: {why}")

    rows = len(p.grid)
    if any(len(r) != W for r in p.grid):
        fault("a row is not 18 wide")
    below = rows - 1 - p.start_row
    if p.category in BAND and below + 3 > BAND[p.category]:
        fault(f"reaches {below} rows below its start: out of its row band")
    if p.category == END:
        land = fall(p, 9, p.start_row)
        if land[0] != "*" or fall(p, 8, p.start_row)[0] != "*":
            fault("the diamond is not straight below the start")
        elif any(not plain(p, c, r) for c in (8, 9) for r in range(land[1] - 10, land[1])):
            fault("less than 10 free units above the diamond")
        return faults, None
    first = first_landing(p)
    if not first:
        return faults + [f"{p.name}: no first landing under the start point"], None
    fc, fr = first
    if p.category != START and (p.at(8, fr + 1) != "#" or p.at(9, fr + 1) != "#"):
        fault("the first landing is not under both centre columns")
    walks = {}
    for side in (-1, 1):
        cells, end, moves = follow(p, fc, fr, side)
        if end[0] != "commit":
            fault(f"stuck at column {end[1] + 1}, row {end[2] + 1} toward {'RL'[side < 0]}")
        walks[side] = (cells, end, moves)
    if faults:
        return faults, None
    # Gaps: falling into one lands in a pit whose floor leads back onto the walk (never onto
    # needles, never stuck); its stand cells count for the sight and the needles' depth.
    pit_cells = []
    for side in (-1, 1):
        cells, end, moves = walks[side]
        for i, ((c, f), m) in enumerate(zip(cells, moves)):
            if m != "jumpacross":
                continue
            t = cells[i + 1][0]
            for col in range(c + side, t, side):
                what, row, _ = fall(p, col, f)
                if what != "#":
                    fault(f"falling into the gap at column {col + 1}, row {f + 1} ends in "
                          f"{'needles' if what == '^' else 'no ground'}, not in a pit")
                    continue
                out, out_end, _ = follow(p, col, row - 1, side)
                pit_cells += [cell for cell in out if cell not in cells]
                if not any(cell in cells[i + 1:] for cell in out) or out_end != end:
                    fault(f"the pit at column {col + 1}, row {row} does not lead back onto the route "
                          f"toward {'RL'[side < 0]}")
    stand = walks[-1][0] + walks[1][0] + pit_cells
    lowest = max(r for _, r in stand)
    # Only the wrong side kills: no needle on the safe half.
    safe_cols = range(W // 2, W) if p.side > 0 else range(0, W // 2)
    for r, row in enumerate(p.grid):
        for c in safe_cols:
            if row[c] == "^":
                fault(f"a needle at row {r + 1}, column {c + 1} lies on the safe side")
    # One choice: the safe side's committing fall passes a camera trigger and, 6 or more rows
    # lower, a door; the other side's ends in needles.
    for side in (-1, 1):
        _, end, _ = walks[side]
        what, row, cams = fall(p, end[1], end[2])
        if side == p.side:
            if what != "d" or not cams:
                fault("its route does not pass a camera trigger and then a door")
            elif row - cams[0] < 6:
                fault("the door lies less than 6 rows below the camera trigger")
            elif p.at(end[1], row + 2) != "#" and p.at(end[1], row + 1) != "#":
                fault("no floor under the door")
        elif what != "^":
            fault("the wrong side does not end in needles")
    doors = {r for r, row in enumerate(p.grid) if "d" in row}
    if len(doors) != 1:
        fault("more than one door row: a door must be crossed once")
    # Blind choices: sight of every stand cell needle-free and mirror-symmetric.
    if not p.open:
        for c, f in stand:
            view = sight(p, f)
            for i, line in enumerate(view):
                if "^" in line:
                    fault(f"a needle at row {f - SIGHT_ABOVE + i + 1} is in sight from column {c + 1}, row {f + 1}")
                    break
                if line != line[::-1]:
                    fault(f"row {f - SIGHT_ABOVE + i + 1} is not mirror-symmetric in sight from column {c + 1}, row {f + 1}")
                    break
    # Needles: 16..19 rows below the stand cells, and room for a continue above the landing.
    for r, row in enumerate(p.grid):
        for c, ch in enumerate(row):
            if ch != "^":
                continue
            if not p.open and not lowest + 16 <= r:
                fault(f"needles at row {r + 1} less than 16 rows below the lowest stand cell")
            if r - fr > 19:
                fault(f"a continue from the needles at row {r + 1} would come back inside the rock")
            back = r - 20
            if any(p.at(col, x) == "#" for col in (8, 9) for x in range(back, fr + 1)):
                fault(f"a continue from the needles at row {r + 1} meets rock over the centre")
    for x in range(fr - 5, fr + 1):
        if p.at(8, x) == "#" or p.at(9, x) == "#":
            fault("a ceiling over the centre within 5 rows above the first landing")
    shape = tuple("".join(ch if ch in "#+" else "." for ch in line) for line in sight(p, fr))
    return faults, dict(shape=shape, moves=walks[p.side][2], lowest=lowest - fr)


def check_all(pieces, levels, info):
    faults = []
    by_look, shapes, looks_seen = {}, set(), set()
    jumps = {}
    for p in pieces.values():
        f, facts = check_piece(p)
        faults += f
        if facts is None or p.category == END:
            continue
        p.facts = facts
        looks_seen.add(p.look)
        shapes.add(min(facts["shape"], tuple(row[::-1] for row in facts["shape"])))
        first = by_look.setdefault(p.look, p)
        if first.side != p.side:
            faults.append(f"look {p.look}: {first.name} is safe on one side, {p.name} on the other")
        if first.facts["shape"] != facts["shape"] and not (first.open or p.open):
            faults.append(f"look {p.look}: {first.name} and {p.name} differ in shape")
        jumps[p.look] = any(m in ("jumpup", "jumpacross") for m in facts["moves"])
    # Looks told apart: never by hue alone.
    seen = {}
    for lk in LOOKS:
        key = (lk.pattern, lk.motif, lk.shape)
        if key in seen:
            faults.append(f"looks {seen[key]} and {lk.name} differ by hue alone")
        seen[key] = lk.name
    if len(looks_seen) < 20:
        faults.append(f"only {len(looks_seen)} looks")
    if len(shapes) < 12:
        faults.append(f"only {len(shapes)} shapes")
    # Levels: start, one choice per depth, end; level 1 teaches and repeats its look at once.
    if set(levels) != set(info):
        faults.append("the levels of the plan and of stage_info.json differ")
    for level, seq in levels.items():
        if len(seq) != info[level]:
            faults.append(f"level {level}: {len(seq)} choices, not max_depth {info[level]}")
        if level >= 3 and not any(jumps[x] for x in seq):
            faults.append(f"level {level}: no jump")
    if not pieces[(START, 1)].open or levels[1][1] != levels[1][0]:
        faults.append("level 1: its start piece must be open and its depth-1 piece of the same look")
    if any(p.open for k, p in pieces.items() if k != (START, 1)):
        faults.append("only level 1's start piece may be open")
    faults += check_walls()
    return faults, len(looks_seen), len(shapes)


# --------------------------------------------------------------------------------------------
# The looks' colours: walls, decorations and what must read against them


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (0, 2, 4))


def luminance(colour):
    """WCAG relative luminance."""
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb(colour)]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def lab(colour):
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb(colour)]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in (x, y, z)]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def delta_e(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def main_colours(rows, colours):
    """The colours of the most texels of a tile (all of them on a tie), as the C++ check reads
    them: `colours` maps a tile's keys to colours ('.' is clear)."""
    count = {}
    for row in rows:
        for ch in row:
            if ch != ".":
                count[colours[ch]] = count.get(colours[ch], 0) + 1
    top = max(count.values())
    return sorted(c for c, n in count.items() if n == top)


def deco_colours(lk):
    rows, x, y, _ = MOTIFS[lk.motif]
    return rows, {"X": x, "Y": y, "Z": PALETTES[lk.palette][2]}


def sheet_colour(path, key):
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[0] == key and len(words[1]) == 6:
                return words[1].lower()
    raise SystemExit(f"{path}: no colour {key}")


def check_walls():
    """Every look has its own back wall, calm and darker than its blocks; decorations, needles
    and the character read against it; no motif belongs to looks of both sides."""
    faults = []
    shirt = sheet_colour(os.path.join(RES, "Sprites", "player.sprite"), "r")
    needle = sheet_colour(SHEET, "n")
    for name in [lk.name for lk in LOOKS] + ["gold"]:
        if name not in WALLS:
            faults.append(f"look {name}: no back wall")
            continue
        pattern, main, second = WALLS[name]
        rows = WALL_PATTERNS[pattern]
        if main_colours(rows, {"W": main, "V": second}) != [main]:
            faults.append(f"wall of {name}: W is not the tone of most texels")
        if not 1.1 <= contrast(main, second) <= 1.8:
            faults.append(f"wall of {name}: its two tones are {contrast(main, second):.2f}:1 apart, not calm and visible")
        for what, colour in (("the character's shirt", shirt), ("the needles", needle)):
            if contrast(colour, main) < MIN_MOTIF_CONTRAST:
                faults.append(f"wall of {name}: {what} read {contrast(colour, main):.2f}:1 against it")
        if name not in BY_NAME:
            continue
        lk = BY_NAME[name]
        base = PALETTES[lk.palette][1]
        if luminance(main) >= luminance(base) or contrast(base, main) < 1.5:
            faults.append(f"wall of {name}: not darker than its blocks ({contrast(base, main):.2f}:1)")
        for colour in main_colours(*deco_colours(lk)):
            if contrast(colour, main) < MIN_MOTIF_CONTRAST:
                faults.append(f"look {name}: its {lk.motif} ({colour}) reads {contrast(colour, main):.2f}:1 "
                              f"against its wall ({main}), under {MIN_MOTIF_CONTRAST}:1")
    names = [n for n in WALLS if n in BY_NAME or n == "gold"]
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            (pa, ma, _), (pb, mb, _) = WALLS[a], WALLS[b]
            twins = (b in BY_NAME and BY_NAME[b].twin == a) or (a in BY_NAME and BY_NAME[a].twin == b)
            far = delta_e(ma, mb) >= MIN_WALL_DELTA
            if twins and (pa == pb or not far):
                faults.append(f"looks {a} and {b} are look-alikes: their walls must differ in pattern and colour")
            elif pa == pb and not far:
                faults.append(f"looks {a} and {b} share a wall ({pa}, colours {delta_e(ma, mb):.1f} apart)")
    sides = {}
    for lk in LOOKS:
        sides.setdefault(lk.motif, {})[lk.side] = lk.name
    for motif, by_side in sides.items():
        if len(by_side) > 1:
            faults.append(f"motif {motif}: used by {by_side[L]} (left) and {by_side[R]} (right)")
    return faults


# --------------------------------------------------------------------------------------------
# The level plan


def read_info():
    with open(INFO) as f:
        return {line["level"]: line["max_depth"] for line in json.load(f)["ary"]}


def plan_levels(info):
    """The looks of each level's choices (start piece first, then depths 1 .. max_depth-1):
    the level's new looks come early and come back within the level; the rest are returning
    looks, the twins of a look-alike among them."""
    levels = {}
    known = []
    for level in sorted(info):
        choices = info[level]
        new = [lk.name for lk in LOOKS if lk.level == level]
        rng = random.Random(level * 7919)
        if level == 1:
            seq = [new[0]] * choices
        else:
            seq = [new[0]]
            tail = []
            for name in new[1:]:
                tail.append(name)
            for name in new:
                tail.append(name)
            twins = [BY_NAME[n].twin for n in new if BY_NAME[n].twin]
            recent = sorted(known, key=lambda n: -BY_NAME[n].level)
            pool = twins + [n for n in recent if n not in twins]
            i = 0
            while len(seq) + len(tail) < choices:
                tail.append(pool[i % len(pool)] if i < len(pool) else rng.choice(known))
                i += 1
            tail = tail[: choices - 1]
            # The first sighting of each new look comes in the first half; the rest is shuffled.
            head = [n for n in new[1:]]
            rest = list(tail)
            for n in head:
                rest.remove(n)
            rng.shuffle(rest)
            seq += head + rest
            for _ in range(50):  # no look twice in a row where that can be avoided
                bad = [i for i in range(1, len(seq)) if seq[i] == seq[i - 1]]
                if not bad:
                    break
                i = bad[0]
                j = rng.randrange(len(head) + 1, len(seq)) if len(seq) > len(head) + 1 else i
                seq[i], seq[j] = seq[j], seq[i]
        known += new
        levels[level] = seq
    return levels


def build(levels):
    pieces = {}
    used_starts = {}
    for level, seq in levels.items():
        lk = BY_NAME[seq[0]]
        used_starts[level] = lk
        name = f"start_{level:02d}"
        pieces[(START, level)] = Piece(name, START, level, lk.name, lk.side,
                                       choice_grid(lk, START, open_=(level == 1)), open_=(level == 1))
        pieces[(END, level)] = Piece(f"end_{level:02d}", END, level, "gold", 0, end_grid(level))
    for lk in LOOKS:
        for cat in (TYPE_1, TYPE_2):
            n = NUMBER[lk.name]
            pieces[(cat, n)] = Piece(f"type{cat}_{n:02d}", cat, n, lk.name, lk.side, choice_grid(lk, cat))
    return pieces


def depth_table(levels, info):
    lines = []
    for level, seq in levels.items():
        for depth in range(1, info[level] + 1):
            if depth == info[level]:
                cat, num = END, level
            else:
                cat, num = (TYPE_1 if depth % 2 else TYPE_2), NUMBER[seq[depth]]
            lines.append(dict(key=level * 10000 + depth, level=level, depth=depth, category=cat, number=num))
    return lines


# --------------------------------------------------------------------------------------------
# Writing


def piece_text(p):
    lk = BY_NAME.get(p.look)
    if p.category == END:
        head = [f"# {p.name}: end piece"]
    else:
        head = [f"# {p.name}: look {p.look} ({lk.pattern} blocks, {lk.motif} decorations, {SHAPES[lk.shape]['moves']}), "
                f"safe to the {'right' if p.side > 0 else 'left'}"]
    head += [f"piece {p.category} {p.number}", f"look {p.look}"]
    if p.category != END:
        head.append("route " + ("R" if p.side > 0 else "L"))
    if p.open:
        head.append("open")
    return "\n".join(head + ["grid"] + p.grid) + "\n"


KEYS = "".join(chr(c) for c in range(33, 127) if chr(c) not in ".#")


def sheet_text():
    """The stage sheet: the frames it keeps (needle, trigger, the animated deco_0/deco_1, the
    plain blocks) and, per look, block_<look> and deco_<look>."""
    with open(SHEET) as f:
        old = f.read().split("\n")
    palette, frames, order = {}, {}, []
    mode, name = None, None
    for line in old:
        if line.strip() == "palette":
            mode = "palette"
            continue
        if line.startswith("frame "):
            mode, name = "frame", line.split()[1]
            frames[name] = []
            order.append(name)
            continue
        if not line.strip():
            if mode == "frame":
                mode = None
            continue
        if mode == "palette" and len(line.split()) == 2 and len(line.split()[0]) == 1:
            k, v = line.split()
            palette[k] = v.lower()
        elif mode == "frame":
            frames[name].append(line.strip())
    keep = [n for n in order if not any(n == f"{kind}_{lk.name}" for lk in LOOKS for kind in ("block", "deco"))]
    by_colour = {v: k for k, v in palette.items()}
    free = [k for k in KEYS if k not in palette]

    def key(colour):
        colour = colour.lower()
        if colour not in by_colour:
            k = free.pop(0)
            palette[k] = colour
            by_colour[colour] = k
        return by_colour[colour]

    new = {}
    for lk in LOOKS:
        light, base, dark, accent = PALETTES[lk.palette]
        pattern = PATTERNS[lk.pattern]
        m = {"L": key(light), "B": key(base), "D": key(dark)}
        if any("A" in row for row in pattern):
            m["A"] = key(accent)
        new[f"block_{lk.name}"] = ["".join(m[ch] for ch in row) for row in pattern]
        # A motif keeps its own colours; its outline takes the look's dark tone.
        rows, x, y, _ = MOTIFS[lk.motif]
        m = {"X": key(x), "Y": key(y), "Z": key(dark), ".": "."}
        new[f"deco_{lk.name}"] = ["".join(m[ch] for ch in row) for row in rows]
    # The end pieces keep the gold blocks and the animated twinkle of deco_0 (no deco_gold).
    keep = [n for n in keep if n != "deco_gold"]
    out = ["# Tiles of the stage pieces, 8 texels per unit: needles, triggers, decorations, and per look",
           "# its block (block_<look>) and decoration (deco_<look>). block_* and deco_* of the looks are",
           "# written by tools/make_stage_pieces.py.", "ppu 8", "pivot 0.5 0.5", "palette"]
    used = {ch for rows in [frames[n] for n in keep] + list(new.values()) for row in rows for ch in row}
    out += [f"{k} {v}" for k, v in palette.items() if k in used]  # colours no frame uses are dropped
    for n in keep:
        out += ["", f"frame {n}"] + frames[n]
    for n, rows in new.items():
        out += ["", f"frame {n}"] + rows
    return "\n".join(out) + "\n"


def wall_sheet_text():
    """The back walls: wall_<look> for every look and the end pieces' wall_gold."""
    palette = {}

    def key(colour):
        if colour not in palette:
            palette[colour] = KEYS[len(palette)]
        return palette[colour]

    frames = []
    for name, (pattern, main, second) in WALLS.items():
        m = {"W": key(main), "V": key(second)}
        frames += ["", f"frame wall_{name}"] + ["".join(m[ch] for ch in row) for row in WALL_PATTERNS[pattern]]
    out = ["# Back walls of the stage pieces, 8 texels per unit, one per look (wall_<look>; the end",
           "# pieces' wall_gold): drawn behind the blocks over the whole piece. Written by",
           "# tools/make_stage_pieces.py.", "ppu 8", "pivot 0.5 0.5", "palette"]
    out += [f"{k} {colour}" for colour, k in palette.items()]
    return "\n".join(out + frames) + "\n"


def table_text(lines):
    body = ",\n".join("  " + json.dumps(line) for line in lines)
    return '{"ary": [\n' + body + "\n]}\n"


def main():
    info = read_info()
    levels = plan_levels(info)
    pieces = build(levels)
    faults, looks, shapes = check_all(pieces, levels, info)
    print(f"{looks} looks, {shapes} shapes, {len(pieces)} pieces, {sum(info.values())} choices in {len(info)} levels")
    if faults:
        for f in faults:
            print("fault:", f, file=sys.stderr)
        print(f"{len(faults)} faults: nothing written", file=sys.stderr)
        return 1
    if "--check" in sys.argv:
        return 0
    if "--plan" in sys.argv:
        for level, seq in levels.items():
            print(level, " ".join(seq))
        return 0
    os.makedirs(STAGES, exist_ok=True)
    for f in os.listdir(STAGES):
        if f.endswith(".stage"):
            os.remove(os.path.join(STAGES, f))
    for p in pieces.values():
        with open(os.path.join(STAGES, p.name + ".stage"), "w") as f:
            f.write(piece_text(p))
    with open(DATA, "w") as f:
        f.write(table_text(depth_table(levels, info)))
    text = sheet_text()
    with open(SHEET, "w") as f:
        f.write(text)
    with open(WALL_SHEET, "w") as f:
        f.write(wall_sheet_text())
    return 0


if __name__ == "__main__":
    sys.exit(main())
