// The screen the program's own model holds, run headless on the same keys, set against what
// the real terminal shows: glyph, colour and blinking of every cell.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "support/styled_screen.h"

namespace noctilumen::e2e {

// The cells where the terminal differs from the model, described; empty when none does. The
// terminal's rows from 1 on are compared with the model's rows from `firstModelRow` on, as many
// as `rows`.
std::string differences(const TextScreen& model, const StyledScreen& shown, int firstModelRow = 1,
                        int rows = kScreenRows);

}  // namespace noctilumen::e2e
