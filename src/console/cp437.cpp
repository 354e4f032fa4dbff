// The code page 437 tables: the glyph of each code, and the plain stand-ins.
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace noctilumen {
namespace {

// Code 0 has no glyph of its own on the PC; it shows as a blank.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t kHouse = U'\u2302';  // code 127

constexpr std::array<char32_t, 128> kUpperGlyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Plain stand-ins: the letter without its accent, a corner as "+", a shade as "#".
constexpr char kControlAscii[] = " oo****oooooodd*><|!PS_|^v><L-^v";
constexpr char kUpperAscii[] =
    "^"  // 127
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutPTOd8pen"
    "=+><()/~o..vn2# ";
static_assert(sizeof kControlAscii - 1 == 32);
static_assert(sizeof kUpperAscii - 1 == 129);

// Pieces of the alternate character set, by the letter that selects them.
constexpr std::pair<std::uint8_t, char> kAlternateLetters[] = {
    {0x07, '~'},  // bullet
    {0x10, '+'},  // arrow right
    {0x11, ','},  // arrow left
    {0x18, '-'},  // arrow up
    {0x19, '.'},  // arrow down
    {0x1A, '+'},  // arrow right
    {0x1B, ','},  // arrow left
    {0x1E, '-'},  // arrow up
    {0x1F, '.'},  // arrow down
    {0x9C, '}'},  // sterling
    {0xB0, 'a'},  // checkerboard
    {0xB1, 'a'},  // checkerboard
    {0xB2, 'a'},  // checkerboard
    {0xB3, 'x'},  // vertical
    {0xB4, 'u'},  // vertical and left
    {0xB5, 'u'},  // vertical and left
    {0xB6, 'u'},  // vertical and left
    {0xB7, 'k'},  // down and left
    {0xB8, 'k'},  // down and left
    {0xB9, 'u'},  // vertical and left
    {0xBA, 'x'},  // vertical
    {0xBB, 'k'},  // down and left
    {0xBC, 'j'},  // up and left
    {0xBD, 'j'},  // up and left
    {0xBE, 'j'},  // up and left
    {0xBF, 'k'},  // down and left
    {0xC0, 'm'},  // up and right
    {0xC1, 'v'},  // up and horizontal
    {0xC2, 'w'},  // down and horizontal
    {0xC3, 't'},  // vertical and right
    {0xC4, 'q'},  // horizontal
    {0xC5, 'n'},  // vertical and horizontal
    {0xC6, 't'},  // vertical and right
    {0xC7, 't'},  // vertical and right
    {0xC8, 'm'},  // up and right
    {0xC9, 'l'},  // down and right
    {0xCA, 'v'},  // up and horizontal
    {0xCB, 'w'},  // down and horizontal
    {0xCC, 't'},  // vertical and right
    {0xCD, 'q'},  // horizontal
    {0xCE, 'n'},  // vertical and horizontal
    {0xCF, 'v'},  // up and horizontal
    {0xD0, 'v'},  // up and horizontal
    {0xD1, 'w'},  // down and horizontal
    {0xD2, 'w'},  // down and horizontal
    {0xD3, 'm'},  // up and right
    {0xD4, 'm'},  // up and right
    {0xD5, 'l'},  // down and right
    {0xD6, 'l'},  // down and right
    {0xD7, 'n'},  // vertical and horizontal
    {0xD8, 'n'},  // vertical and horizontal
    {0xD9, 'j'},  // up and left
    {0xDA, 'l'},  // down and right
    {0xDB, '0'},  // block
    {0xE3, '{'},  // pi
    {0xF1, 'g'},  // plus minus
    {0xF2, 'z'},  // greater equal
    {0xF3, 'y'},  // less equal
    {0xF8, 'f'},  // degree
    {0xF9, '~'},  // bullet
    {0xFA, '~'},  // bullet
};

char alternateLetter(std::uint8_t code) {
  const auto* found = std::find_if(std::begin(kAlternateLetters), std::end(kAlternateLetters),
                                   [code](const auto& entry) { return entry.first == code; });
  return found == std::end(kAlternateLetters) ? '\0' : found->second;
}

char asciiStandIn(std::uint8_t code) {
  if (code < 32) return kControlAscii[code];
  if (code < 127) return static_cast<char>(code);
  return kUpperAscii[code - 127];
}

void appendUtf8(char32_t c, std::string& text) {
  const auto byte = [&text](char32_t value) { text.push_back(static_cast<char>(value)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xE0 | (c >> 12));  // every glyph of the set lies below U+10000
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
  if (code < 32) return kControlGlyphs[code];
  if (code < 127) return code;
  if (code == 127) return kHouse;
  return kUpperGlyphs[code - 128];
}

std::string cp437TextToUtf8(std::string_view codes) {
  std::string text;
  for (char code : codes) appendUtf8(cp437ToUnicode(static_cast<std::uint8_t>(code)), text);
  return text;
}

std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
  // Code 0 shares its blank with code 32; a typed blank is 32.
  for (int code = 1; code < 256; ++code) {
    const auto candidate = static_cast<std::uint8_t>(code);
    if (cp437ToUnicode(candidate) == character) return candidate;
  }
  return std::nullopt;
}

FallbackGlyph fallbackGlyph(std::uint8_t code) {
  return {alternateLetter(code), asciiStandIn(code)};
}

std::string cp437TextToAscii(std::string_view codes) {
  std::string text;
  for (char code : codes) text.push_back(asciiStandIn(static_cast<std::uint8_t>(code)));
  return text;
}

}  // namespace noctilumen
