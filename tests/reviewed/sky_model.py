#!/usr/bin/env python3
"""An independent model of Noctilumen's sky, menu and questions, for the reviewed screens.

Written from the program's rules and the reference star positions alone, never from the C++
sources: every real is single precision and every operation is rounded as written; sine,
cosine and arctangent are the single-precision values nearest to the exact ones (Python's double
functions rounded to single, settled by exact rational arithmetic where the double lies too near
the middle of two singles), square root is sqrtf from the C library. The model is driven by the same keys the end-to-end
tests type and gives the screen the program shows once the keys run out. What it prints is a
draft: it becomes a reviewed screen only after the checks listed in README.md.

    sky_model.py --draft CASE [--stars]   a draft of one case's file (and the stars in view)
    sky_model.py --keys 'xyz4\\r'         the screen for any keys
    sky_model.py --check                  compares every file's keys and grids with the model
"""

import argparse
import ctypes
import ctypes.util
import math
import re
import struct
import sys
from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent
STAR_DATA = HERE.parent / "data" / "bright-stars.tsv"

# ---------------------------------------------------------------------------------------------
# Single precision.

_libm = ctypes.CDLL(ctypes.util.find_library("m"))
for _name in ("sqrtf", "floorf"):
    getattr(_libm, _name).restype = ctypes.c_float
    getattr(_libm, _name).argtypes = [ctypes.c_float]


def f32(value):
    """The single-precision value nearest to a double (the double is exact for our operands)."""
    return struct.unpack("f", struct.pack("f", value))[0]


def f32_of_decimal(text):
    """The single-precision value nearest to a decimal text, without rounding twice."""
    exact = Fraction(text)
    candidate = f32(float(exact))
    best = candidate
    for neighbour in (math.nextafter(candidate, -math.inf), math.nextafter(candidate, math.inf)):
        neighbour = f32(neighbour)
        if abs(Fraction(neighbour) - exact) < abs(Fraction(best) - exact):
            best = neighbour
    return best


def add(a, b):
    return f32(a + b)


def sub(a, b):
    return f32(a - b)


def mul(a, b):
    return f32(a * b)


def div(a, b):
    return f32(a / b)


def next_f32(value, upwards):
    """The single-precision neighbour of a single-precision value, above or below it."""
    if value == 0:
        return struct.unpack("f", struct.pack("I", 1))[0] * (1 if upwards else -1)
    bits = struct.unpack("I", struct.pack("f", value))[0]
    away_from_zero = upwards == (value > 0)
    return struct.unpack("f", struct.pack("I", bits + (1 if away_from_zero else -1)))[0]


# Taylor series summed exactly in fractions: terms are added until one falls below this, far
# below any distance between a double and the middle of two singles that can matter.
EXACT_TAIL = Fraction(1, 2**200)


def exact_sin(x):
    x = Fraction(x)
    term, total, n = x, x, 1
    while abs(term) > EXACT_TAIL or n < abs(x):
        term = -term * x * x / ((n + 1) * (n + 2))
        n += 2
        total += term
    return total


def exact_cos(x):
    x = Fraction(x)
    term, total, n = Fraction(1), Fraction(1), 0
    while abs(term) > EXACT_TAIL or n < abs(x):
        term = -term * x * x / ((n + 1) * (n + 2))
        n += 2
        total += term
    return total


def correctly_rounded(double_value, lies_above):
    """The single nearest to the exact value, given its double approximation and a test
    lies_above(m) telling whether the exact value exceeds m."""
    nearest = f32(double_value)
    neighbour = next_f32(nearest, double_value > nearest)
    middle = (Fraction(nearest) + Fraction(neighbour)) / 2
    # A double of the C library lies within a few of its units of the exact value.
    if abs(Fraction(double_value) - middle) > abs(middle) / 2**40:
        return nearest
    return max(nearest, neighbour) if lies_above(middle) else min(nearest, neighbour)


def sin(a):
    return correctly_rounded(math.sin(a), lambda m: exact_sin(a) > m)


def cos(a):
    return correctly_rounded(math.cos(a), lambda m: exact_cos(a) > m)


def atan(a):
    # atan a > m exactly when a > tan m, that is a cos m > sin m (cos m > 0 for |m| < pi/2).
    return correctly_rounded(math.atan(a), lambda m: a * exact_cos(m) > exact_sin(m))


def sqrt(a):
    return _libm.sqrtf(a)


def floor(a):
    return _libm.floorf(a)


PI = f32_of_decimal("3.1415927")
HALF_WIDTH = f32_of_decimal("0.32")
HALF_HEIGHT = f32_of_decimal("0.2")
COLUMNS_PER_UNIT = f32_of_decimal("121.875")
ROWS_PER_UNIT = f32_of_decimal("55")
BOUNDS = [f32_of_decimal(t) for t in ("0.99", "1.99", "2.99")]
MAGNITUDE_LIMIT = f32_of_decimal("10")
FACTOR_LOW = f32_of_decimal(".1")


def degrees_to_radians(degrees):
    return div(mul(mul(degrees, 2.0), PI), 360.0)


# ---------------------------------------------------------------------------------------------
# The text screen: 25 rows of 80 cells, each a character and the colour it was written in.

BLANK = " "


class Screen:
    def __init__(self):
        self.colour = 7
        self.clear()

    def clear(self):
        self.cells = [[(BLANK, self.colour) for _ in range(80)] for _ in range(25)]
        self.row, self.column = 1, 1

    def move(self, row, column):
        assert 1 <= row <= 25 and 1 <= column <= 80
        self.row, self.column = row, column

    def read(self, row, column):
        return self.cells[row - 1][column - 1][0]

    def line_break(self):
        self.column = 1
        if self.row <= 23:
            self.row += 1
        else:
            del self.cells[0]
            self.cells.insert(23, [(BLANK, self.colour) for _ in range(80)])
            self.row = 24

    def put(self, character):
        self.cells[self.row - 1][self.column - 1] = (character, self.colour)
        if self.column == 80:
            self.line_break()
        else:
            self.column += 1

    def write_text(self, text):
        if not text:
            return
        if len(text) > 81 - self.column and self.column != 1:
            self.line_break()
        for character in text:
            self.put(character)

    def write_line(self, text=""):
        self.write_text(text)
        self.line_break()


# ---------------------------------------------------------------------------------------------
# The keyboard: the keys of a case, taken one at a time; the model stops when they run out.


class KeysRunOut(Exception):
    pass


class Keys:
    def __init__(self, keys):
        self.waiting = list(keys)

    def take(self):
        if not self.waiting:
            raise KeysRunOut()
        return self.waiting.pop(0)


NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


class Console:
    def __init__(self, keys):
        self.screen = Screen()
        self.keys = keys

    def read_typed_line(self, prompt):
        for character in prompt + "? ":
            self.screen.put(character)
        typed = ""
        while True:
            key = self.keys.take()
            if key == "\r":
                self.screen.line_break()
                return typed
            self.screen.put(key)
            typed += key

    def redo(self):
        self.screen.write_text("?Redo from start")
        self.screen.line_break()

    def read_number(self, prompt):
        while True:
            text = re.sub(r"[ \t]", "", self.read_typed_line(prompt))
            if text == "":
                return 0.0
            if NUMBER.fullmatch(text):
                return f32_of_decimal(text.lower())
            self.redo()

    def read_line(self, prompt):
        while True:
            text = self.read_typed_line(prompt).lstrip(" \t")
            if text.startswith('"'):
                end = text.find('"', 1)
                if end < 0 or text[end + 1 :].strip(" \t") == "":
                    return text[1:end] if end >= 0 else text[1:]
            elif "," not in text:
                return text.rstrip(" \t")
            self.redo()

    def prompt_to_continue(self, row):
        self.screen.move(row, 1)
        self.screen.write_text("Press any key to continue")
        self.keys.take()


# ---------------------------------------------------------------------------------------------
# The catalogue, loaded from the reference positions.


class Star:
    def __init__(self, fields):
        self.record = int(fields[0])
        self.magnitude = f32_of_decimal(fields[1])
        self.constellation = fields[2]
        self.scientific = fields[3]
        self.common = fields[4]
        hours, minutes = f32_of_decimal(fields[5]), f32_of_decimal(fields[6])
        degrees, arc_minutes = f32_of_decimal(fields[7]), f32_of_decimal(fields[8])
        fraction = div(arc_minutes, 60.0)
        declination = sub(degrees, fraction) if degrees < 0 else add(degrees, fraction)
        declination = div(mul(mul(declination, 2.0), PI), 360.0)
        self.z = sin(declination)
        c = cos(declination)
        ascension = add(hours, div(minutes, 60.0))
        ascension = div(mul(mul(ascension, 2.0), PI), 24.0)
        self.x = mul(cos(ascension), c)
        self.y = mul(sin(ascension), c)


def load_stars():
    stars = []
    for line in STAR_DATA.read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        stars.append(Star(line.split("\t")))
    assert len(stars) == 283
    return stars


# ---------------------------------------------------------------------------------------------
# The view transform: 4 by 4, indices 1 to 4 (w, x, y, z), a position times the matrix.


def identity():
    return [[1.0 if k == j else 0.0 for j in range(5)] for k in range(5)]


def plane_rotation(p, q, angle):
    t = identity()
    t[p][p] = cos(angle)
    t[q][q] = t[p][p]
    t[p][q] = sin(angle)
    t[q][p] = -t[p][q]
    return t


def uniform_scale(factor):
    t = identity()
    t[2][2] = t[3][3] = t[4][4] = factor
    return t


def compose(first, second):
    t = identity()
    for i in range(1, 5):
        for j in range(1, 5):
            total = 0.0
            for l in range(1, 5):
                total = add(total, mul(first[i][l], second[l][j]))
            t[i][j] = total
    return t


def transform(t, x, y, z):
    position = (1.0, x, y, z)
    result = []
    for j in (2, 3, 4):
        total = 0.0
        for k in range(1, 5):
            total = add(total, mul(position[k - 1], t[k][j]))
        result.append(total)
    return result


def centring(x, y, z):
    """The rotation that brings a star at (x, y, z) to the middle of the screen."""
    if y == 0:
        bearing = mul(PI, 0.5) if x > 0 else mul(PI, 1.5)
    else:
        a0 = atan(abs(div(x, y)))
        if y < 0 and x < 0:
            bearing = add(a0, PI)
        elif y > 0 and x < 0:
            bearing = sub(mul(PI, 2.0), a0)
        elif y < 0 and x > 0:
            bearing = sub(PI, a0)
        elif y > 0:
            bearing = a0
        else:
            bearing = PI  # straight behind: turned round to the front
    r = sqrt(add(mul(x, x), mul(y, y)))
    if r == 0:
        elevation = mul(PI, 0.5) if z > 0 else mul(PI, 1.5)
    else:
        b0 = atan(abs(div(z, r)))
        elevation = sub(mul(PI, 2.0), b0) if z < 0 else b0
    return compose(plane_rotation(2, 3, bearing), plane_rotation(3, 4, -elevation))


# ---------------------------------------------------------------------------------------------
# The program: plotting, the redraw with its labels, the menu and the commands.

MENU = [
    ("The following actions are available:", 7),
    ("", 7),
    ("   1.  Find a Star by its Common Name.", 2),
    ("   2.  Find a Star by its Scientific Name.", 2),
    ("   3.  Find a Constellation by its Name.", 2),
    ("   4.  Print the Common Names of the Stars.", 6),
    ("   5.  Print the Scientific Names of the Stars.", 6),
    ("   6.  Move the stars farther apart.", 2),
    ("   7.  Move the stars closer together.", 2),
    ("   8.  Move the stars to the left.", 6),
    ("   9.  Move the stars to the right.", 6),
    ("  10.  Move the stars up.", 6),
    ("  11.  Move the stars down.", 6),
    ("  12.  Rotate the stars clockwise.", 6),
    ("  13.  Rotate the stars counter-clockwise.", 6),
    ("  14.  Quit.", 7),
    ("", 7),
]

# action: (prompt, plane p, plane q, sign of the angle)
TURNS = {
    8: ("How many degrees to the left", 2, 3, 1),
    9: ("How many degrees to the right", 2, 3, -1),
    10: ("How many degrees up", 3, 4, 1),
    11: ("How many degrees down", 3, 4, -1),
    12: ("How many degrees clockwise", 2, 4, -1),
    13: ("How many degrees counter-clockwise", 2, 4, 1),
}
SCALES = {
    6: ("Enter a factor between 1 and 10", 1.0, 10.0, "Number must be 1 to 10"),
    7: ("Enter a factor between .1 and 1", FACTOR_LOW, 1.0, "Number must be .1 to 1"),
}
SEARCHES = {
    1: ("Enter the name of a Star", "common", "Unable to locate the star as named."),
    2: ("Enter the name of a Star", "scientific", "Unable to locate the star as named."),
    3: ("Enter the name of a Constellation", "constellation",
        "Unable to locate the constellation as named."),
}


class Program:
    def __init__(self, keys):
        self.console = Console(Keys(keys))
        self.screen = self.console.screen
        self.stars = []
        self.action = 0
        self.labels = None
        self.in_view = []  # the stars of the last sky in the window: (star, x, y, z, cell, drawn)

    def plot(self, star, x, y, z):
        """Draws one star; returns its cell, or None when it is outside the window."""
        magnitude = star.magnitude
        if x > HALF_WIDTH or x < -HALF_WIDTH or y < 0 or z > HALF_HEIGHT or z < -HALF_HEIGHT:
            return None
        column = int(floor(mul(x, COLUMNS_PER_UNIT))) + 40
        row = 12 - int(floor(mul(z, ROWS_PER_UNIT)))
        self.screen.move(row, column)
        symbol, colour = "@", 7
        if magnitude > BOUNDS[0]:
            symbol = "*"
        if magnitude > BOUNDS[1]:
            symbol = "+"
        if magnitude > BOUNDS[2]:
            symbol, colour = ".", 23
        drawn = self.screen.read(row, column) == BLANK
        if drawn:
            self.screen.colour = colour
            self.screen.write_text(symbol)
        self.screen.colour = 7
        self.in_view.append((star, x, y, z, (row, column), drawn))
        return row, column

    def write_label(self, text, row, star_column):
        column = star_column + 1
        if column > 79:
            return
        for character in text:
            if self.screen.read(row, column) == BLANK:
                self.screen.colour = 2
                self.screen.move(row, column)
                self.screen.write_text(character)
                self.screen.colour = 7
            column += 1
            if column > 79:
                return

    def redraw(self, t):
        self.screen.clear()
        self.in_view = []
        for star in self.stars:
            x, y, z = transform(t, star.x, star.y, star.z)
            cell = self.plot(star, x, y, z)
            if self.action in (4, 5) and cell and star.magnitude <= MAGNITUDE_LIMIT:
                self.write_label(star.common if self.labels == "common" else star.scientific,
                                 *cell)
            star.x, star.y, star.z = x, y, z

    def run(self):
        self.console.prompt_to_continue(25)  # under the title screen
        self.screen.clear()
        self.console.prompt_to_continue(24)  # under the introduction
        self.screen.clear()
        for star in load_stars():
            self.stars.append(star)
            self.plot(star, star.x, star.y, star.z)
        while True:
            self.console.prompt_to_continue(24)
            self.screen.clear()
            self.show_menu()
            self.read_action()
            if self.action == 14:
                self.screen.clear()
                self.screen.move(18, 1)
                self.screen.write_line("Program finished.")
                return
            self.dispatch()

    def show_menu(self):
        for text, colour in MENU:
            self.screen.colour = colour
            self.screen.write_line(text)
        self.screen.colour = 7

    def read_action(self):
        while True:
            self.screen.write_line("What action would you like to take?")
            self.action = int(floor(self.console.read_number("Enter a number between 1 and 14.")))
            if 1 <= self.action <= 14:
                return
            self.screen.write_line("The number must be between 1 and 14.")

    def dispatch(self):
        if self.action in SEARCHES:
            self.search(*SEARCHES[self.action])
        elif self.action in (4, 5):
            self.labels = "common" if self.action == 4 else "scientific"
            self.screen.clear()
            self.redraw(uniform_scale(1.0))
        elif self.action in SCALES:
            prompt, low, high, message = SCALES[self.action]
            self.redraw(uniform_scale(self.read_amount(prompt, low, high, message)))
        else:
            prompt, p, q, sign = TURNS[self.action]
            degrees = self.read_amount(prompt, 0.0, 360.0, "Number must be 0 to 360")
            angle = degrees_to_radians(degrees)
            t = identity()
            t[p][p] = cos(angle)
            t[q][q] = t[p][p]
            t[p][q] = sin(angle) if sign > 0 else -sin(angle)
            t[q][p] = -t[p][q]
            self.redraw(t)

    def read_amount(self, prompt, low, high, message):
        self.screen.clear()
        self.screen.move(23, 1)
        while True:
            value = self.console.read_number(prompt)
            if low <= value <= high:
                return value
            self.screen.write_line(message)

    def capitalise(self, text):
        if self.action in (1, 2) and len(text) > 1 and text[1] == " ":
            return text
        if text and "a" <= text[0] <= "z":
            return chr(ord(text[0]) - 32) + text[1:]
        return text

    def search(self, prompt, field, message):
        self.screen.clear()
        while True:
            self.screen.move(23, 1)
            self.screen.write_text(" " * 79)
            self.screen.move(23, 1)
            text = self.capitalise(self.console.read_line(prompt))
            for star in self.stars:
                if getattr(star, field).startswith(text) and (
                    field != "constellation" or star.scientific.startswith("Alpha")
                ):
                    self.redraw(centring(star.x, star.y, star.z))
                    return
            self.screen.move(22, 1)
            self.screen.write_line(message)


def run_until_keys_run_out(keys):
    program = Program(keys)
    try:
        program.run()
    except KeysRunOut:
        return program
    raise SystemExit("the keys end the program: " + repr(keys))


def describe_stars(program):
    """The stars of the last sky in the window, for checking a screen by hand."""
    lines = ["record name                               x          z          x*121.875  z*55     cell"]
    for star, x, _, z, (row, column), drawn in program.in_view:
        name = star.scientific + (f" ({star.common})" if star.common else "")
        lines.append(
            f"{star.record:6} {name:34.34} {x:10.6f} {z:10.6f} {mul(x, COLUMNS_PER_UNIT):10.4f}"
            f" {mul(z, ROWS_PER_UNIT):8.4f} {row:2},{column:<2} {'' if drawn else 'hidden'}"
        )
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Reviewed-screen files: a header, the 25 text rows between bars, the 25 colour rows.

COLOUR_LETTERS = {2: "g", 5: "m", 6: "b", 7: "w", 23: "W"}
BAR = "+" + "-" * 80 + "+"


def escape(keys):
    return keys.replace("\\", "\\\\").replace("\r", "\\r")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: "\r" if m.group(1) == "r" else m.group(1), text)


def render(screen, keys, title):
    lines = [f"# {title}", f"keys: {escape(keys)}", BAR]
    lines += ["|" + "".join(c for c, _ in row) + "|" for row in screen.cells]
    lines.append(BAR)
    lines += [
        "|" + "".join(" " if c == BLANK else COLOUR_LETTERS[colour] for c, colour in row) + "|"
        for row in screen.cells
    ]
    lines.append(BAR)
    return "\n".join(lines) + "\n"


# file, title, keys (x and y pass the title and the introduction, z each sky's prompt)
CASES = [
    ("first_view", "The first view, around Orion", "xy"),
    ("common_names", "The common names on the first view", "xyz4\r"),
    ("scientific_names", "The scientific names on the first view", "xyz5\r"),
    ("left_after_names", "Ten degrees to the left, after the common names", "xyz4\rz8\r10\r"),
    ("up", "Five degrees up", "xyz10\r5\r"),
    ("clockwise", "Thirty degrees clockwise", "xyz12\r30\r"),
    ("spread_names", "Spread apart by 2, then the scientific names", "xyz6\r2\rz5\r"),
    ("common_search", "Action 1, sirius: Sirius centred", "xyz1\rsirius\r"),
    ("scientific_search", "Action 2, alpha Lyr: Vega centred", "xyz2\ralpha Lyr\r"),
    ("constellation_search", "Action 3, orion: Betelgeuse, not Rigel, centred",
     "xyz3\rorion\r"),
    ("failed_search", "Action 3, vela: Vela has no Alpha star, the question again",
     "xyz3\rvela\r"),
    ("menu_wrong_entries", "The menu after the entries 0, abc and 15", "xyz0\rabc\r15\r"),
    ("long_paste", "Forty small turns right and up in one paste, then the common names",
     "xy" + "".join("z9\r2.5\r" if i % 3 == 0 else "z10\r1\r" for i in range(40)) + "z4\r"),
    ("last_bit_left", "13.750551 degrees left: Rigel at column 35, on the last bit of the sine",
     "xyz8\r13.750551\r"),
    ("last_bit_up", "15.966224 degrees up: Sirius at row 14, on the last bit of the sine",
     "xyz10\r15.966224\r"),
]


def without_comments(text):
    return [line for line in text.splitlines() if not line.startswith("#")]


def check_all():
    """Compares the keys and grids of every file with the model; the comments are the review's."""
    failures = 0
    for name, title, keys in CASES:
        path = HERE / f"{name}.screen"
        expected = without_comments(render(run_until_keys_run_out(keys).screen, keys, title))
        same = path.exists() and without_comments(path.read_text()) == expected
        print("same     " if same else "DIFFERENT", path.name)
        failures += not same
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--check", action="store_true", help="compare every case with its file")
    what.add_argument("--draft", metavar="CASE", help="print a draft of one case's file")
    what.add_argument("--keys", help="print the screen for any keys (Enter as \\r)")
    parser.add_argument("--stars", action="store_true", help="also list the stars in view")
    arguments = parser.parse_args()
    if arguments.check:
        return check_all()
    if arguments.draft:
        cases = {name: (title, keys) for name, title, keys in CASES}
        title, keys = cases[arguments.draft]
    else:
        title, keys = "keys given", unescape(arguments.keys)
    program = run_until_keys_run_out(keys)
    sys.stdout.write(render(program.screen, keys, title))
    if arguments.stars:
        sys.stdout.write(describe_stars(program))
    return 0


if __name__ == "__main__":
    sys.exit(main())
