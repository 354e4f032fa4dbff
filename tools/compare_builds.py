#!/usr/bin/env python3
"""Runs two builds of the program on the same long random sessions, without a terminal
(--keys FILE --every), and counts the screens on which they differ.

    tools/compare_builds.py BINARY_A BINARY_B

A binary may be a script that runs the program (for instance the WebAssembly build under
node). The three sessions are drawn from fixed random starts: every run types the same keys. They
turn by random decimal angles, spread and draw together a little, write names and search for
random stars and constellations of tests/data/bright-stars.tsv; 115, 240 and 390 commands,
about 1,200, 2,500 and 4,000 screens.
"""

import random
import subprocess
import sys
import tempfile
from pathlib import Path

STARS = Path(__file__).resolve().parent.parent / "tests" / "data" / "bright-stars.tsv"
SESSIONS = [(11, 115), (12, 240), (13, 390)]  # random start, commands


def star_rows():
    lines = STARS.read_text().splitlines()
    return [line.split("\t") for line in lines if line and not line.startswith("#")]


def session_keys(start, commands, rows):
    """x and y pass the title and the introduction, z each sky's prompt; 14 quits."""
    common = [r[4] for r in rows if r[4]]
    scientific = [r[3] for r in rows]
    constellations = sorted({r[2] for r in rows})
    rng = random.Random(start)
    keys = "xy"
    for _ in range(commands):
        action = rng.choice([1, 2, 3, 4, 5, 6, 7] + [8, 9, 10, 11, 12, 13] * 2)
        keys += f"z{action}\r"
        if action == 1:
            keys += rng.choice(common)[: rng.randint(3, 8)] + "\r"
        elif action == 2:
            keys += rng.choice(scientific) + "\r"
        elif action == 3:
            keys += rng.choice(constellations) + "\r"
        elif action == 6:
            keys += f"{rng.uniform(1, 1.5):.3f}\r"
        elif action == 7:
            keys += f"{rng.uniform(0.67, 1):.3f}\r"
        elif action >= 8:
            keys += f"{rng.uniform(0, 360):.{rng.randint(0, 6)}f}\r"
    return keys + "z14\r"


def screens(binary, keys_file):
    run = subprocess.run([binary, "--keys", keys_file, "--every"], capture_output=True, check=True)
    return run.stdout.split(b"\f")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = star_rows()
    differing = 0
    with tempfile.TemporaryDirectory() as folder:
        for start, commands in SESSIONS:
            keys_file = Path(folder) / f"session-{start}.keys"
            keys_file.write_text(session_keys(start, commands, rows))
            a, b = screens(sys.argv[1], str(keys_file)), screens(sys.argv[2], str(keys_file))
            if len(a) != len(b):
                print(f"session {start}: {len(a)} and {len(b)} screens: the runs diverged")
                differing += 1
                continue
            count = sum(1 for x, y in zip(a, b) if x != y)
            print(f"session {start} ({commands} commands): {len(a)} screens, {count} differ")
            differing += count
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
