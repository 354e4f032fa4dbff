// Rounding and floor in single precision.
#include "console/numbers.h"

#include <cassert>
#include <cmath>

namespace noctilumen {

int roundToInteger(float x) {
  assert(x >= -32768.0f && x <= 32767.0f);
  return static_cast<int>(std::round(x));
}

float floorOf(float x) { return std::floor(x); }

}  // namespace noctilumen
