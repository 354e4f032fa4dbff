// Running the program headless for the expected screens, and comparing them cell by cell.
#include "support/model_comparison.h"

#include <array>

#include "console/cp437.h"

namespace noctilumen::e2e {
namespace {

// The terminal colour a PC colour is drawn in (PC brown is the terminal's yellow).
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

std::string describe(int row, int column, const std::string& expected, const StyledCell& cell) {
  return "(" + std::to_string(row) + "," + std::to_string(column) + ") expected " + expected +
         ", shown '" + cell.glyph + "' colour " + std::to_string(cell.foreground) +
         (cell.blink ? " blinking" : "") + "\n";
}

}  // namespace

std::string differences(const TextScreen& model, const StyledScreen& shown, int firstModelRow,
                        int rows) {
  std::string found;
  for (int shownRow = 1; shownRow <= rows; ++shownRow) {
    const int row = firstModelRow + shownRow - 1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = model.cell(row, column);
      const std::string glyph = cp437TextToUtf8(std::string(1, static_cast<char>(cell.code)));
      const StyledCell& seen = shown.at(shownRow, column);
      const bool blank = cell.code == kBlank;
      const bool sameColour = blank || seen.foreground == kTerminalColour[cell.colour & 7];
      const bool sameBlink = blank || seen.blink == ((cell.colour & 16) != 0);
      if (seen.glyph != glyph || !sameColour || !sameBlink) {
        found +=
            describe(row, column, "'" + glyph + "' colour " + std::to_string(cell.colour), seen);
        if (found.size() > 2000) return found;
      }
    }
  }
  return found;
}

}  // namespace noctilumen::e2e
