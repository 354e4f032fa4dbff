// The screens the page must show: the reviewed screens (text and colour letters, checked by
// hand), and the title and the introduction, which are drawn here from the program's rules
// for them: where each frame stands, what each text says and its colour.
import { readFileSync } from "node:fs";
import { join } from "node:path";

export const ROWS = 25;
export const COLUMNS = 80;

// A reviewed screen: its keys (Enter as CR), 25 rows of text, 25 rows of colour letters.
export function loadReviewed(folder, name) {
  const lines = readFileSync(join(folder, `${name}.screen`), "utf8").split("\n");
  const keys = lines.find((l) => l.startsWith("keys: ")).slice(6).replaceAll("\\r", "\r");
  const framed = lines.filter((l) => l.startsWith("|") && l.endsWith("|")).map((l) => l.slice(1, -1));
  if (framed.length !== 2 * ROWS) throw new Error(`${name}.screen: ${framed.length} framed rows`);
  return { name, keys, text: framed.slice(0, ROWS), colours: framed.slice(ROWS) };
}

class Grid {
  constructor() {
    this.text = Array.from({ length: ROWS }, () => Array(COLUMNS).fill(" "));
    this.colours = Array.from({ length: ROWS }, () => Array(COLUMNS).fill(" "));
  }
  put(row, column, text, letter) {
    [...text].forEach((c, i) => {
      this.text[row - 1][column - 1 + i] = c;
      this.colours[row - 1][column - 1 + i] = c === " " ? " " : letter;
    });
  }
  frame(double, top, left, bottom, right) {
    const [side, edge, tl, tr, bl, br] = double ? "║═╔╗╚╝" : "│─┌┐└┘";
    for (let row = top + 1; row < bottom; ++row) {
      this.put(row, left, side, "m");
      this.put(row, right, side, "m");
    }
    this.put(top, left + 1, edge.repeat(right - left - 1), "m");
    this.put(bottom, left + 1, edge.repeat(right - left - 1), "m");
    this.put(top, left, tl, "m");
    this.put(top, right, tr, "m");
    this.put(bottom, left, bl, "m");
    this.put(bottom, right, br, "m");
  }
  screen(name) {
    return { name, text: this.text.map((r) => r.join("")), colours: this.colours.map((r) => r.join("")) };
  }
}

// The title screen: five magenta frames, the title and its version in white, and the prompt
// on row 25. The maker's and the notice's words are the program's own: the rows and columns
// they may stand in are given, each cell of them white (`free`, not compared as text).
export function titleScreen() {
  const grid = new Grid();
  grid.frame(true, 1, 1, 24, 79);
  grid.frame(false, 3, 28, 6, 52);
  grid.put(4, 30, "Noctilumen ON DISPLAY", "w");
  grid.put(5, 35, "Version 2.0", "w");
  grid.frame(true, 8, 19, 17, 62);
  grid.frame(false, 12, 28, 16, 52);
  grid.frame(false, 19, 26, 22, 54);
  grid.put(25, 1, "Press any key to continue", "w");
  const free = [[9, 20, 61], [10, 20, 61], [11, 20, 61], [13, 29, 51], [14, 29, 51],
                [15, 29, 51], [20, 27, 53], [21, 27, 53]];
  return { ...grid.screen("the title screen"), free };
}

// The introduction: its texts in white from row 10, the legend's symbols in column 11 (the
// last one blinking) with their descriptions in green, and the prompt on row 24.
export function introductionScreen() {
  const grid = new Grid();
  const texts = ["This program permits you to view the stars in any portion of",
                 "the sky, and to change that view according to your commands.", "",
                 "The program contains all of the stars whose visual magnitude",
                 "is 3.50 or brighter.  They are plotted according to the", "following:"];
  texts.forEach((t, i) => grid.put(10 + i, 1, t, "w"));
  const legend = [["@", "w", "Visual Magnitude of 0.99 or brighter."],
                  ["*", "w", "Visual Magnitude of 1.99 or brighter."],
                  ["+", "w", "Visual Magnitude of 2.99 or brighter."],
                  [".", "W", "All other stars."]];
  legend.forEach(([symbol, letter, words], i) => {
    grid.put(17 + i, 11, symbol, letter);
    grid.put(17 + i, 14, words, "g");
  });
  grid.put(24, 1, "Press any key to continue", "w");
  return { ...grid.screen("the introduction"), free: [] };
}

// Where the shown screen (cells of {char, color, blinking}) differs from the expected one, as
// lines to report; `letterOf` names the colour a cell is drawn in.
export function differences(expected, cells, letterOf) {
  const found = [];
  if (cells.length !== ROWS) return [`${cells.length} rows, not ${ROWS}`];
  const free = expected.free ?? [];
  for (let row = 0; row < ROWS; ++row) {
    if (cells[row].length !== COLUMNS) {
      found.push(`row ${row + 1}: ${cells[row].length} cells, not ${COLUMNS}`);
      continue;
    }
    const freeRun = free.find(([r]) => r === row + 1);
    for (let column = 0; column < COLUMNS; ++column) {
      const cell = cells[row][column];
      const shownBlank = cell.char === " " || cell.char === "\u00a0";
      const inFree = freeRun && column + 1 >= freeRun[1] && column + 1 <= freeRun[2];
      const wantChar = expected.text[row][column];
      const wantLetter = inFree && !shownBlank ? "w" : expected.colours[row][column];
      if (inFree ? shownBlank : wantChar === " " && shownBlank) continue;  // blanks as blanks
      const letter = letterOf(cell);
      if ((!inFree && cell.char !== wantChar) || letter !== wantLetter) {
        found.push(`row ${row + 1}, column ${column + 1}: ${JSON.stringify(cell.char)} ${letter}, ` +
                   `not ${inFree ? "a character" : JSON.stringify(wantChar)} ${wantLetter}`);
      }
    }
  }
  return found;
}
