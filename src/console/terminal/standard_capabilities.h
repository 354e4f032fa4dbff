// Where each capability the program reads sits in a compiled terminal description: the
// standard order of booleans, numbers and strings that every compiled description shares.
#pragma once

#include <array>
#include <cstdint>

#include "console/terminal/terminal_description.h"

namespace noctilumen {

struct StandardCapability {
  const char* name;
  std::uint16_t index;
};

// In the order of Capability.
inline constexpr std::array<StandardCapability, kCapabilities> kStandardStrings = {{
    {"cup", 10},   {"vpa", 127},  {"hpa", 8},    {"cuf", 112},   {"cub", 111},   {"cuu", 114},
    {"cud", 107},  {"ech", 37},   {"rep", 121},  {"setaf", 359}, {"setab", 360}, {"cr", 2},
    {"cud1", 11},  {"cuu1", 19},  {"cub1", 14},  {"cuf1", 17},   {"home", 12},   {"el", 6},
    {"ed", 7},     {"clear", 5},  {"sgr0", 39},  {"bold", 27},   {"blink", 26},  {"enacs", 155},
    {"smacs", 25}, {"rmacs", 38}, {"acsc", 146}, {"civis", 13},  {"cnorm", 16},  {"smcup", 28},
    {"rmcup", 40}, {"rmkx", 88},  {"bel", 1},    {"flash", 45},
}};

namespace standard_flag {
inline constexpr StandardCapability autoMargins{"am", 1};
inline constexpr StandardCapability pendingWrap{"xenl", 4};
inline constexpr StandardCapability generic{"gn", 6};
inline constexpr StandardCapability hardCopy{"hc", 7};
inline constexpr StandardCapability erasesInColour{"bce", 28};
}  // namespace standard_flag

namespace standard_number {
inline constexpr StandardCapability columns{"cols", 0};
inline constexpr StandardCapability lines{"lines", 2};
inline constexpr StandardCapability colours{"colors", 13};
inline constexpr StandardCapability pairs{"pairs", 14};
}  // namespace standard_number

}  // namespace noctilumen
