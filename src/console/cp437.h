// The PC character set, code page 437: the Unicode glyph of every code, the code of a typed
// character, and the plain stand-ins for a terminal that cannot show Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace noctilumen {

// The glyph shown for a code. Code 0 shows as a blank; the control codes 1 to 31 and 127 show
// as the PC's symbols (a smiling face, a heart, an arrow, a house...), never as controls.
char32_t cp437ToUnicode(std::uint8_t code);

// A text of codes as UTF-8, each code as its glyph.
std::string cp437TextToUtf8(std::string_view codes);

// The code whose glyph is `character`, if the PC character set has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// How a code is drawn by a terminal that cannot show Unicode: through the terminal's alternate
// character set where it has a piece of the same shape (double lines fall back to single ones),
// otherwise as a plain character.
struct FallbackGlyph {
  // The VT100 alternate-character letter of the piece ('q' a horizontal line, 'l' a top-left
  // corner...), or 0 when only the plain character can stand in.
  char alternateLetter;
  char ascii;  // printable ASCII, 32 to 126: used without the alternate set
};

FallbackGlyph fallbackGlyph(std::uint8_t code);

// A text of codes in the plain stand-ins.
std::string cp437TextToAscii(std::string_view codes);

}  // namespace noctilumen
