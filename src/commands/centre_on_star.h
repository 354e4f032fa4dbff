// Bringing a star to the centre of the view by two plane rotations.
#pragma once

#include "shell/program_state.h"

namespace noctilumen {

// The turn in the plane of x and y that brings (x, y) straight ahead, 0 to 2 pi.
float bearingAngle(float x, float y, float pi);
// The tilt in the plane of y and z that brings the star to z = 0, 0 to 2 pi.
float elevationAngle(float x, float y, float z, float pi);
// Builds the view transform that centres star `star`, and sets notFound to 0. Where the
// transform would leave the star off the centre cells (a sky spread some hundred-thousand-fold),
// it also sets placedStar so that the redraw puts the star straight ahead at its distance.
void centreOnStar(ProgramState& state, int star);

}  // namespace noctilumen
