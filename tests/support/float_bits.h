// Floats written down by their bits, and the distance between two floats in units in the last
// place, for tests whose expected values were found outside the program.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace noctilumen {

inline float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// How many floats apart a and b are (0 for equal values, +0 and -0 included).
inline std::int64_t ulpsApart(float a, float b) {
  const auto ordered = [](float f) -> std::int64_t {
    const std::int32_t bits = std::bit_cast<std::int32_t>(f);
    return bits >= 0 ? bits : -std::int64_t{bits & 0x7FFFFFFF};
  };
  return std::llabs(ordered(a) - ordered(b));
}

}  // namespace noctilumen
