// The redraw: every star moved by the view transform, replotted, and named when asked.
#pragma once

#include "shell/program_state.h"

namespace noctilumen {

// Clears the screen, then for every star in catalogue order: transform (or, for the state's
// placedStar, its placedPosition), plot, label (after actions 4 and 5 only), and store the
// moved position back. placedStar is 0 afterwards.
void redrawSky(ProgramState& state);
// Writes the star's name to the right of its cell, letters only into blank cells.
void writeNameLabel(ProgramState& state, int star, int row, int starColumn);

}  // namespace noctilumen
