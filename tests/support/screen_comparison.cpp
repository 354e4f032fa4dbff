// The model's cells as a terminal must show them, compared attribute by attribute.
#include "support/screen_comparison.h"

#include <array>

#include "console/cp437.h"

namespace noctilumen::e2e {
namespace {

// The terminal colour a PC colour is drawn in: the PC counts blue as 1, the terminal red, and
// PC brown is the terminal's yellow.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightBit = 8;
constexpr int kBlinkBit = 16;

std::string describe(const StyledCell& cell) {
  std::string text = "'" + cell.glyph + "' colour " + std::to_string(cell.foreground) + " on " +
                     std::to_string(cell.background);
  if (cell.bold) text += " bold";
  if (cell.blink) text += " blinking";
  if (cell.reverse) text += " reversed";
  if (cell.underline) text += " underlined";
  return text;
}

StyledCell wantedCell(const Cell& cell, bool colours) {
  StyledCell wanted;
  wanted.glyph = cp437TextToUtf8(std::string(1, static_cast<char>(cell.code)));
  wanted.foreground = colours ? kTerminalColour[cell.colour & 7] : -1;
  wanted.background = colours ? 0 : -1;
  wanted.bold = (cell.colour & kBrightBit) != 0;
  wanted.blink = (cell.colour & kBlinkBit) != 0;
  return wanted;
}

// A blank shows only its background, so its pen does not count.
bool looksAlike(const StyledCell& wanted, const StyledCell& seen, bool blank) {
  const bool background =
      seen.background == wanted.background || seen.background == kUnseenBackground;
  if (seen.glyph != wanted.glyph || !background || seen.reverse || seen.underline) return false;
  return blank || (seen.foreground == wanted.foreground && seen.bold == wanted.bold &&
                   seen.blink == wanted.blink);
}

}  // namespace

std::string differences(const TextScreen& model, const StyledScreen& shown, int firstModelRow,
                        int rows, bool colours) {
  std::string found;
  for (int shownRow = 1; shownRow <= rows; ++shownRow) {
    const int row = firstModelRow + shownRow - 1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = model.cell(row, column);
      const StyledCell wanted = wantedCell(cell, colours);
      const StyledCell& seen = shown.at(shownRow, column);
      if (looksAlike(wanted, seen, cell.code == kBlank)) continue;
      found += "(" + std::to_string(row) + "," + std::to_string(column) + ") expected " +
               describe(wanted) + ", shown " + describe(seen) + "\n";
      if (found.size() > 2000) return found;
    }
  }
  return found;
}

}  // namespace noctilumen::e2e
