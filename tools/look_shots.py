#!/usr/bin/env python3
"""Screenshots of every look as a player first sees it: standing on the first landing of the
look's piece, at phone size, into docs/levels/<look>.png (docs/levels.md shows them).

For each look the game runs headless on a copy of the resources whose level 1 leads into that
look's TYPE_1 piece at depth 1; a script plays level 1's start piece to the safe (left) side,
falls through its door and takes the picture once the character has landed. Then
tools/squeeze_png.py deflates the pictures.

    python3 tools/look_shots.py [--build DIR] [--screen WxH] [--out DIR] [LOOK ...]

--build defaults to build/release, --screen to 450x1000, --out to docs/levels; without LOOKs
every look is shot.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
RESOURCES = os.path.join(TOP, "resources")

# Level 1 by hand: run left off the start piece (its safe side), fall through the door onto the
# first landing of depth 1, and take the picture there.
SCRIPT = """until phase STAGE_SELECT
wait 0.6
tap 100 500
until phase PLAY timeout 2
wait 0.3
down 225 150
frames 1
move 224 150
wait 0.9
up
wait 2.6
expect depth 1
screenshot {png}
frames 1
"""


def looks():
    """Each look's TYPE_1 piece number, from the piece files."""
    found = {}
    for path in sorted(glob.glob(os.path.join(RESOURCES, "Stages", "type1_*.stage"))):
        category = number = look = None
        with open(path) as f:
            for line in f:
                words = line.split()
                if words[:1] == ["piece"]:
                    category, number = int(words[1]), int(words[2])
                elif words[:1] == ["look"]:
                    look = words[1]
                elif words[:1] == ["grid"]:
                    break
        if category == 1:
            found[look] = number
    return found


def shoot(binary, screen, look, number, png, work):
    res = os.path.join(work, "resources")
    shutil.rmtree(res, ignore_errors=True)
    shutil.copytree(RESOURCES, res)
    table = os.path.join(res, "Masters", "stage_data.json")
    with open(table) as f:
        data = json.load(f)
    for line in data["ary"]:
        if line["key"] == 10001:
            line["category"], line["number"] = 1, number
    with open(table, "w") as f:
        json.dump(data, f)
    store = os.path.join(work, "data")
    shutil.rmtree(store, ignore_errors=True)
    os.makedirs(store)
    with open(os.path.join(store, "settings.json"), "w") as f:
        f.write('{"is_showed_help": 1, "is_showed_help2": 1}\n')
    script = os.path.join(work, "shot.script")
    with open(script, "w") as f:
        f.write(SCRIPT.format(png=os.path.abspath(png)))
    run = subprocess.run([binary, "--headless", "--screen", screen, "--seed", "7", "--ads", "init=never",
                          "--resources", res, "--data-dir", store, "--script", script],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"look_shots: {look} failed: {run.stderr.strip()}")


def main():
    args = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    args.add_argument("--build", default=os.path.join(TOP, "build", "release"))
    args.add_argument("--screen", default="450x1000")
    args.add_argument("--out", default=os.path.join(TOP, "docs", "levels"))
    args.add_argument("look", nargs="*")
    opts = args.parse_args()
    binary = os.path.join(opts.build, "app", "depthrun")
    if not os.access(binary, os.X_OK):
        sys.exit(f"look_shots: no game at {binary} (build it first)")
    numbers = looks()
    wanted = opts.look or list(numbers)
    unknown = [name for name in wanted if name not in numbers]
    if unknown:
        sys.exit(f"look_shots: no such look: {' '.join(unknown)}")
    os.makedirs(opts.out, exist_ok=True)
    shots = []
    with tempfile.TemporaryDirectory() as work:
        for name in wanted:
            png = os.path.join(opts.out, name + ".png")
            shoot(binary, opts.screen, name, numbers[name], png, work)
            shots.append(png)
    subprocess.run([sys.executable, os.path.join(HERE, "squeeze_png.py")] + shots, check=True, stdout=subprocess.DEVNULL)
    size = sum(os.path.getsize(p) for p in shots)
    print(f"look_shots: {len(shots)} screenshots in {opts.out} ({size // 1024} KB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
