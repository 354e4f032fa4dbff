// The screen the program's own model holds set against what a terminal shows (tmux's capture
// or an emulated terminal's cells): every attribute of every cell.
#pragma once

#include <string>

#include "console/text_screen.h"
#include "support/styled_screen.h"

namespace noctilumen::e2e {

// The cells where the terminal differs from the model, described; empty when none does. A
// cell must show the model's glyph on black, neither reversed nor underlined, and, unless it
// is blank, the model's colour (bright as bold) and blinking. On a terminal that draws no
// colours (`colours` false) every cell is in the terminal's own, brightness and blinking still
// drawn. The terminal's rows from 1 on are compared with the model's rows from `firstModelRow`
// on, as many as `rows`.
std::string differences(const TextScreen& model, const StyledScreen& shown, int firstModelRow = 1,
                        int rows = kScreenRows, bool colours = true);

}  // namespace noctilumen::e2e
