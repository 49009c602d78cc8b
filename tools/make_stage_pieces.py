#!/usr/bin/env python3
"""Writes the stage pieces in resources/Stages/ from a few shapes and per-piece choices.

The game reads the .stage files; this script only regenerates them (Python 3, not needed to
build, play or test). Every choice piece keeps its safe side wherever the depth table uses
it, and each row of pieces has its own look.

    python3 tools/make_stage_pieces.py
"""
import os

W = 18
LOOKS = {0: "stone", 1: "green", 2: "red", 3: "purple", 100: "gold"}
ROOT = os.path.join(os.path.dirname(__file__), "..", "resources", "Stages")


def blank(rows):
    return [["."] * W for _ in range(rows)]


def put(grid, row, first, last, ch):
    for i in range(first, last + 1):
        grid[row][i] = ch


def walls(grid, top=0):
    for r in range(top, len(grid)):
        grid[r][0] = "#"
        grid[r][W - 1] = "#"


def decorate(grid, rows, seed):
    """Back decorations in open cells, a different scatter per piece."""
    for r in rows:
        for i in range(2, W - 2):
            if grid[r][i] == "." and (i * 7 + r * 13 + seed * 5) % 23 == 0:
                grid[r][i] = "+"


def choice_piece(side, variant, seed, start_standing):
    """A landing (or standing) platform with a chute on each side: the safe chute passes a
    camera trigger and then a door; the other ends in needles."""
    rows = 40
    g = blank(rows)
    s = 2
    walls(g)
    g[s][9] = "S"
    land = s + 1 if start_standing else s + 5 + variant % 3
    left_edge, right_edge = 3 + variant % 2, 14 - (variant // 2) % 2
    for r in range(land, land + 3):
        put(g, r, left_edge, right_edge, "#")
    safe = (right_edge + 1, W - 2) if side > 0 else (1, left_edge - 1)
    wrong = (1, left_edge - 1) if side > 0 else (right_edge + 1, W - 2)
    # The wrong chute: needles on a floor 8 below the platform.
    needle_row = land + 8
    put(g, needle_row, wrong[0], wrong[1], "^")
    put(g, needle_row + 1, wrong[0], wrong[1], "#")
    # Fill under the platform down to the door, leaving the safe chute open.
    for r in range(land + 3, rows):
        put(g, r, left_edge, right_edge, "#")
    for r in range(needle_row + 2, rows):
        put(g, r, wrong[0], wrong[1], "#")
    # The safe chute: camera trigger just below the platform's top, the door far enough below.
    put(g, land + 2, safe[0], safe[1], "c")
    door = land + 24
    put(g, door, safe[0], safe[1], "d")
    put(g, door + 3, safe[0], safe[1], "#")
    for r in range(door + 4, rows):
        put(g, r, safe[0], safe[1], "#")
    decorate(g, range(0, land), seed)
    return g


def end_piece(seed):
    """Falls into a bowl whose floor holds the diamond, with open air above it."""
    rows = 14
    g = blank(rows)
    s = 2
    walls(g)
    g[s][9] = "S"
    floor = s + 10
    put(g, floor, 1, W - 2, "#")
    put(g, floor + 1, 1, W - 2, "#")
    g[floor - 1][8] = "*"
    g[floor - 1][9] = "*"
    decorate(g, range(0, floor - 2), seed)
    return g


def side_of(category, number):
    return 1 if (category * 5 + number * 3) % 2 == 0 else -1


def write(name, category, number, grid, side):
    lines = [f"# {name}: {'end piece' if category == 100 else ('safe to the ' + ('right' if side > 0 else 'left'))}",
             f"piece {category} {number}", f"look {LOOKS[category]}"]
    if category != 100:
        lines.append("route " + ("R" if side > 0 else "L"))
    lines.append("grid")
    lines += ["".join(row) for row in grid]
    with open(os.path.join(ROOT, name + ".stage"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(ROOT, exist_ok=True)
    for level in range(1, 21):
        side = side_of(0, level)
        write(f"start_{level:02d}", 0, level, choice_piece(side, level, level, True), side)
        write(f"end_{level:02d}", 100, level, end_piece(level), 0)
    for category in (1, 2, 3):
        for number in range(1, 7):
            side = side_of(category, number)
            write(f"type{category}_{number:02d}", category, number,
                  choice_piece(side, number + category, category * 10 + number, False), side)


if __name__ == "__main__":
    main()
