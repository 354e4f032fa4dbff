// The program's spine: start-up, the main cycle, and the end.
#pragma once

#include "shell/program_state.h"

namespace noctilumen {

// "Press any key to continue" at column 1 of `row` (24 or 25), then a wait for any key.
void promptToContinue(Console& console, int row);
// From the title screen to the first view of the sky.
void startUp(ProgramState& state);
// Prompt, menu, command, redraw, until action 14; then the end step.
void mainCycle(ProgramState& state);
struct RunOutcome {
  int exitStatus;
  int signal;  // nonzero when a signal ended the run and should be raised again
};

// Runs the whole program on a face, handing the display back however the run ends.
RunOutcome runProgram(ConsoleFace& face);

}  // namespace noctilumen
