// The model's screen from the headless face, compared cell for cell with the emulator's.
#include "support/model_screen.h"

#include <array>

#include "console/cp437.h"

namespace noctilumen::terminal {
namespace {

// The terminal colour a PC colour is drawn in (PC brown is the terminal's yellow).
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string differences(const TextScreen& model, const EmulatedTerminal& terminal) {
  std::string found;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = model.cell(row, column);
      const std::string glyph = cp437TextToUtf8(std::string(1, static_cast<char>(cell.code)));
      const bool sameColour = cell.code == kBlank || (terminal.foregroundAt(row, column) & 7) ==
                                                         kTerminalColour[cell.colour & 7];
      if (terminal.glyphAt(row, column) != glyph || !sameColour) {
        found += "(" + std::to_string(row) + "," + std::to_string(column) + ") '" +
                 terminal.glyphAt(row, column) + "' for '" + glyph + "'\n";
        if (found.size() > 1000) return found;
      }
    }
  }
  return found;
}

}  // namespace noctilumen::terminal
