// The colours the page must draw, written down from the PC's text palette (not read from the
// page's style sheet): the sixteen colours as the PC's display shows them. Where one falls
// below 4.5:1 on black the page may draw a slightly lighter shade of it instead: the same
// proportions of red, green and blue, scaled up to reach 4.5:1 but not 5:1. Brown, the menu's
// colour, it must: as #b85c00.
export const PC_COLOURS = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];
const BROWN = 6;
const BROWN_DRAWN = [0xb8, 0x5c, 0x00];
const LEAST_CONTRAST = 4.5;
const SLIGHTLY = 5.0;  // a lighter shade reaching this is more than slightly lighter

// The colour letters of the reviewed screens: a PC colour, and whether the cell blinks.
export const LETTERS = {
  w: { colour: 7, blinking: false },
  W: { colour: 7, blinking: true },
  g: { colour: 2, blinking: false },
  b: { colour: 6, blinking: false },
  m: { colour: 5, blinking: false },
};

// WCAG's relative luminance of an sRGB colour given as 0-255 channels, and the contrast of two.
export function luminance(rgb) {
  const [r, g, b] = rgb.map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
export function contrast(a, b) {
  const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (l1 + 0.05) / (l2 + 0.05);
}

// A computed CSS colour as 0-255 channels, or null when it is not opaque.
export function channelsOf(css) {
  const parts = css.match(/^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/);
  if (!parts || (parts[4] !== undefined && Number(parts[4]) !== 1)) return null;
  return parts.slice(1, 4).map(Number);
}

const BLACK = [0, 0, 0];
function drawnAs(rgb, index) {
  const pc = PC_COLOURS[index];
  if (index === BROWN) return rgb.every((v, i) => v === BROWN_DRAWN[i]);
  if (rgb.every((v, i) => v === pc[i])) return true;
  if (contrast(pc, BLACK) >= LEAST_CONTRAST) return false;
  // A lighter shade of the same colour: each channel the PC's times one factor, to a unit.
  const top = pc.indexOf(Math.max(...pc));
  const factor = rgb[top] / pc[top];
  const shade = factor > 1 && rgb.every((v, i) => Math.abs(v - pc[i] * factor) <= 1);
  const ratio = contrast(rgb, BLACK);
  return shade && ratio >= LEAST_CONTRAST && ratio < SLIGHTLY;
}

// A computed CSS colour ("rgb(170, 0, 170)") as the PC colour it draws, or null.
export function pcColourOf(css) {
  const rgb = channelsOf(css);
  if (!rgb) return null;
  const index = PC_COLOURS.findIndex((_, i) => drawnAs(rgb, i));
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
