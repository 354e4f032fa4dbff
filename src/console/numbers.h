// The program's numeric conventions: every value a single-precision float, rounded as written.
#pragma once

namespace noctilumen {

// Nearest integer, halves away from zero; the argument lies within -32768 to 32767.
int roundToInteger(float x);

// The largest whole number not above x, still a float.
float floorOf(float x);

}  // namespace noctilumen
