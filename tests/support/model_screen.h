// The screen the program's model holds after some keys, run headless, and where an emulated
// terminal shows other than it.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "support/emulated_terminal.h"

namespace noctilumen::terminal {

// The cells where the terminal shows other than the model: glyph, or colour where not blank.
std::string differences(const TextScreen& model, const EmulatedTerminal& terminal);

}  // namespace noctilumen::terminal
