// The action menu: the fourteen actions, the validated action number, and the dispatch.
#pragma once

#include "shell/program_state.h"

namespace noctilumen {

void showActionMenu(Console& console);
// Asks until the number, rounded down, is 1 to 14, and stores it in actionNumber.
void readActionNumber(ProgramState& state);
// Starts the command of actionNumber 1 to 13; each ends with the redraw.
void dispatchAction(ProgramState& state);

}  // namespace noctilumen
