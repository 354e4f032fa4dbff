#!/usr/bin/env python3
"""A second, double-precision calculation of where the stars of each reviewed sky stand.

It shares no code with sky_model.py: the views of the simple cases come from the textbook
orthographic projection about a centre (right ascension, declination) with a roll and a scale,
and the long paste from the turning matrices of the rules multiplied out in double precision.
Each star in the window is set against the reviewed file's cell; a difference is reported with
the star's distance from the edge of its cell, so that a star that only last bits can place is
told from a real disagreement. Labels are not checked here: they are checked by hand.

    cross_check.py            checks every sky below
"""

import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
STAR_DATA = HERE.parent / "data" / "bright-stars.tsv"


def stars():
    for line in STAR_DATA.read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        f = line.split("\t")
        degrees, minutes = float(f[7]), float(f[8])
        declination = degrees - minutes / 60 if degrees < 0 else degrees + minutes / 60
        yield {
            "record": int(f[0]),
            "name": f[3],
            "magnitude": float(f[1]),
            "ra": math.radians((float(f[5]) + float(f[6]) / 60) * 15),
            "dec": math.radians(declination),
        }


def orthographic(star, centre_ra, centre_dec, roll=0.0, scale=1.0):
    """Screen x (right, towards smaller right ascension), depth and screen z (up)."""
    a, d = star["ra"], star["dec"]
    x = math.cos(d) * math.sin(centre_ra - a)
    z = math.cos(centre_dec) * math.sin(d) - math.sin(centre_dec) * math.cos(d) * math.cos(
        a - centre_ra)
    depth = math.sin(centre_dec) * math.sin(d) + math.cos(centre_dec) * math.cos(d) * math.cos(
        a - centre_ra)
    c, s = math.cos(roll), math.sin(roll)
    x, z = c * x + s * z, -s * x + c * z  # a clockwise roll of the picture
    return x * scale, depth * scale, z * scale


def turned(star, turns):
    """The rules' turning matrices, one after another, in double precision."""
    d, a = star["dec"], star["ra"]
    x, y, z = math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d)
    for direction, degrees in turns:
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        if direction == "right":
            x, y = c * x + s * y, -s * x + c * y
        elif direction == "up":
            y, z = c * y - s * z, s * y + c * z
    return x, y, z


def symbol(magnitude):
    return "@" if magnitude <= 0.99 else "*" if magnitude <= 1.99 else "+" if magnitude <= 2.99 else "."


def margin(value):
    """How far a coordinate times its scale lies from the nearest whole number."""
    return abs(value - round(value))


SIX_HOURS = math.radians(90)
PASTE = [("right", 2.5) if i % 3 == 0 else ("up", 1) for i in range(40)]
SKIES = {
    "first_view": lambda s: orthographic(s, SIX_HOURS, 0),
    "common_names": lambda s: orthographic(s, SIX_HOURS, 0),
    "scientific_names": lambda s: orthographic(s, SIX_HOURS, 0),
    # Stars move left: the view turns towards smaller right ascension, to the right.
    "left_after_names": lambda s: orthographic(s, SIX_HOURS - math.radians(10), 0),
    # Stars move up: the view looks lower.
    "up": lambda s: orthographic(s, SIX_HOURS, math.radians(-5)),
    "clockwise": lambda s: orthographic(s, SIX_HOURS, 0, roll=math.radians(30)),
    "spread_names": lambda s: orthographic(s, SIX_HOURS, 0, scale=2),
    "long_paste": lambda s: turned(s, PASTE),
    # Rigel and Sirius lie within a millionth of a cell's edge: the last bit of the sine.
    "last_bit_left": lambda s: orthographic(s, SIX_HOURS - math.radians(13.750551), 0),
    "last_bit_up": lambda s: orthographic(s, SIX_HOURS, math.radians(-15.966224)),
}
CENTRED = {"common_search": 1, "scientific_search": 5, "constellation_search": 9}


def expected_cells(name, catalogue):
    if name in CENTRED:
        centre = catalogue[CENTRED[name] - 1]

        def place(star):
            return orthographic(star, centre["ra"], centre["dec"])

    else:
        place = SKIES[name]
    cells = {}
    for star in catalogue:
        x, y, z = place(star)
        if abs(x) <= 0.32 and y >= 0 and abs(z) <= 0.2:
            cell = (12 - math.floor(z * 55), math.floor(x * 121.875) + 40)
            edge = min(margin(x * 121.875), margin(z * 55))
            cells.setdefault(cell, (star, edge))
    return cells


def reviewed_symbols(name):
    rows = (HERE / f"{name}.screen").read_text().splitlines()
    grid = [line[1:81] for line in rows[rows.index("+" + "-" * 80 + "+") + 1 :][:23]]
    return {(r + 1, c + 1): ch for r, row in enumerate(grid) for c, ch in enumerate(row)
            if ch in "@*+."}


# A star closer than this to the edge of its cell (in columns or rows) is placed by last bits.
ON_AN_EDGE = 1e-4


def compare(expected, shown):
    """The disagreements, and the stars on an edge that the screen shows in a cell beside it."""
    problems, edges = [], []
    unexplained = dict(shown)
    for (row, column), (star, edge) in sorted(expected.items()):
        wanted = symbol(star["magnitude"])
        near = [(row + dr, column + dc) for dr in (0, 1, -1) for dc in (0, -1, 1)]
        if edge >= ON_AN_EDGE:
            near = near[:1]
        found = next((cell for cell in near if unexplained.get(cell) == wanted), None)
        label = f"{star['record']} {star['name']}, at {(row, column)} in double precision"
        if found is None:
            problems.append(f"  {label} ({edge:.1e} from its cell's edge), is not on the screen")
            continue
        del unexplained[found]
        if found != (row, column):
            edges.append(f"  {label} on the edge of its cell, is on the screen at {found}")
    for cell, glyph in sorted(unexplained.items()):
        problems.append(f"  the screen shows '{glyph}' at {cell}, where no star is in double")
    return problems, edges


def main():
    catalogue = list(stars())
    failures = 0
    for name in list(SKIES) + list(CENTRED):
        expected = expected_cells(name, catalogue)
        problems, edges = compare(expected, reviewed_symbols(name))
        print(f"{name}: {len(expected)} stars, " + ("DIFFERENT" if problems else "agree"))
        for note in edges + problems:
            print(note)
        failures += len(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
