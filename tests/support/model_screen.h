// Where an emulated terminal shows other than the screen the program's model holds: its cells,
// as the screen comparison sets them against the model, and its cursor.
#pragma once

#include <string>

#include "console/text_screen.h"
#include "support/emulated_terminal.h"

namespace noctilumen::terminal {

// What the terminal type can draw: colours, and a hidden cursor.
struct TerminalAbilities {
  bool colours = true;
  bool hidesCursor = true;
};

// Empty when the terminal looks as the model: the top left 80 by 25 cells, whether the cursor
// is shown (where the terminal can hide it) and, when it is, where.
std::string differences(const TextScreen& model, const EmulatedTerminal& terminal,
                        TerminalAbilities abilities = {});

}  // namespace noctilumen::terminal
