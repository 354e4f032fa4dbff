// The glyphs of the PC's control codes as a UTF-8 terminal sends them when typed, each with its
// code, written out by hand from the code page's chart. Code 0 is left out: its glyph is the
// blank, which is typed as the space, code 32.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace noctilumen::testing {

struct ControlGlyph {
  std::uint8_t code;
  std::string_view utf8;
};

inline constexpr std::array<ControlGlyph, 32> kControlGlyphs = {{
    {1, "☺"},  {2, "☻"},  {3, "♥"},  {4, "♦"},  {5, "♣"},  {6, "♠"},  {7, "•"},  {8, "◘"},
    {9, "○"},  {10, "◙"}, {11, "♂"}, {12, "♀"}, {13, "♪"}, {14, "♫"}, {15, "☼"}, {16, "►"},
    {17, "◄"}, {18, "↕"}, {19, "‼"}, {20, "¶"}, {21, "§"}, {22, "▬"}, {23, "↨"}, {24, "↑"},
    {25, "↓"}, {26, "→"}, {27, "←"}, {28, "∟"}, {29, "↔"}, {30, "▲"}, {31, "▼"}, {127, "⌂"},
}};

}  // namespace noctilumen::testing
