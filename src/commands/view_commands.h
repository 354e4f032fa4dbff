// Turning, rotating, spreading and drawing together the whole sky (actions 6 to 13).
#pragma once

#include <string_view>

#include "shell/program_state.h"

namespace noctilumen {

// Clears the screen and asks on row 23 until the degrees lie from 0 to 360.
float readDegrees(Console& console, std::string_view prompt);
// Clears the screen and asks on row 23 until the factor lies from lower to upper and the
// stars can take it (see scaleSky).
float readFactor(ProgramState& state, std::string_view prompt, float lower, float upper,
                 std::string_view message);
// Why the stars cannot be multiplied by `factor`: it would carry a star so far out that a
// later turn could overflow, or bring every star so close to the origin that the positions
// lose their precision. A factor of 1 is always possible.
enum class ScaleRefusal { none, tooFarApart, tooCloseTogether };
ScaleRefusal scaleRefusal(const ProgramState& state, float factor);
// Actions 8 to 13, by state.actionNumber; ends with the redraw.
void turnSky(ProgramState& state);
// Actions 6 and 7, by state.actionNumber; ends with the redraw.
void scaleSky(ProgramState& state);

}  // namespace noctilumen
