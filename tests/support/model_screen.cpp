// The emulated terminal's cells through the one screen comparison, then its cursor.
#include "support/model_screen.h"

#include "support/screen_comparison.h"

namespace noctilumen::terminal {
namespace {

// Joins two reports into one string: the cell differences found by the shared screen comparison,
// then at most one line about the cursor. An empty string means that neither part found a
// difference. The abilities decide whether the cursor's visibility is compared, and their colour
// flag is handed on to the cell comparison.
std::string where(int row, int column) {
  return "(" + std::to_string(row) + "," + std::to_string(column) + ")";
}

std::string cursorDifference(const TextScreen& model, const EmulatedTerminal& terminal,
                             bool hidesCursor) {
  if (hidesCursor && terminal.cursorVisible() != model.cursorVisible()) {
    return model.cursorVisible() ? "the cursor is hidden\n" : "the cursor is shown\n";
  }
  // A cursor hidden in the model has no position to match, even on a terminal that cannot hide its
  // own.
  if (!model.cursorVisible()) return {};
  if (terminal.cursorRow() == model.cursorRow() &&
      terminal.cursorColumn() == model.cursorColumn()) {
    return {};
  }
  return "the cursor at " + where(terminal.cursorRow(), terminal.cursorColumn()) + " instead of " +
         where(model.cursorRow(), model.cursorColumn()) + "\n";
}

}  // namespace

std::string differences(const TextScreen& model, const EmulatedTerminal& terminal,
                        TerminalAbilities abilities) {
  return e2e::differences(model, terminal.screen(), 1, kScreenRows, abilities.colours) +
         cursorDifference(model, terminal, abilities.hidesCursor);
}

}  // namespace noctilumen::terminal
