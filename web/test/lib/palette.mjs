// The colours the page must draw, written down from the PC's text palette (not read from the
// page's style sheet): the sixteen colours as the PC's display shows them, with brown drawn a
// shade lighter, #b85c00 for the PC's #aa5500, so that it reaches 4.5:1 on black.
export const PC_COLOURS = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xb8, 0x5c, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// The colour letters of the reviewed screens: a PC colour, and whether the cell blinks.
export const LETTERS = {
  w: { colour: 7, blinking: false },
  W: { colour: 7, blinking: true },
  g: { colour: 2, blinking: false },
  b: { colour: 6, blinking: false },
  m: { colour: 5, blinking: false },
};

// A computed CSS colour ("rgb(170, 0, 170)") as the PC colour it is, or null.
export function pcColourOf(css) {
  const parts = css.match(/^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/);
  if (!parts || (parts[4] !== undefined && Number(parts[4]) !== 1)) return null;
  const rgb = parts.slice(1, 4).map(Number);
  const index = PC_COLOURS.findIndex((c) => c.every((v, i) => v === rgb[i]));
  return index < 0 ? null : index;
}

// The letter a cell is drawn in, or a description of what it is drawn in instead.
export function letterOf(cell) {
  const colour = pcColourOf(cell.color);
  const letter = Object.keys(LETTERS).find(
      (l) => LETTERS[l].colour === colour && LETTERS[l].blinking === cell.blinking);
  if (letter) return letter;
  return `${cell.color}${cell.blinking ? " blinking" : ""}`;
}
