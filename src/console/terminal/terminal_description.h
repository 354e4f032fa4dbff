// What the terminal database says of the terminal: every string the program writes, as one
// table indexed by what the string does, and the flags and numbers it reads. Read once at the
// start, with the library's description let go at once; the painter, the hand-back and the face
// each take what they need from it.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace noctilumen {

// Every escape the program writes, named for what it does.
enum class Escape {
  cursorAddress,    // row, column, from 0
  rowAddress,       // row
  columnAddress,    // column
  right,            // count
  left,             // count
  up,               // count
  down,             // count
  eraseCharacters,  // count
  repeat,           // glyph, count
  foreground,       // colour
  background,       // colour
  carriageReturn,
  downOne,
  upOne,
  home,  // the top left corner
  leftOne,
  rightOne,
  eraseLine,    // to the row's end
  eraseBelow,   // to the screen's end
  clearScreen,  // the cursor home and every cell erased
  attributesOff,
  bold,
  blink,
  alternateReady,  // makes the alternate character set usable
  alternateOn,     // the alternate character set
  alternateOff,
  alternatePairs,  // a VT100 line-drawing letter, then what this terminal sends for it; in pairs
  cursorHidden,
  cursorNormal,
  enterAlternate,  // the alternate screen
  leaveAlternate,
  keypadOff,  // the keypad's own codes
  audibleBell,
  flash,  // the screen flashed
  count
};
inline constexpr std::size_t kEscapeCount = static_cast<std::size_t>(Escape::count);

// The database's name of each escape, in the order of Escape.
inline constexpr const char* kEscapeNames[] = {
    "cup",   "vpa",   "hpa",   "cuf",   "cub",   "cuu",   "cud",   "ech",   "rep",
    "setaf", "setab", "cr",    "cud1",  "cuu1",  "home",  "cub1",  "cuf1",  "el",
    "ed",    "clear", "sgr0",  "bold",  "blink", "enacs", "smacs", "rmacs", "acsc",
    "civis", "cnorm", "smcup", "rmcup", "rmkx",  "bel",   "flash"};
static_assert(std::size(kEscapeNames) == kEscapeCount, "a name for every escape");

struct TerminalDescription {
  // Without their delays ("$<5>"), which only the library's output routines honour; empty where
  // the terminal has none. The parameterised ones are as written, not yet checked.
  std::array<std::string, kEscapeCount> escapes;
  bool erasesInColour = false;  // bce: an erase fills with the current background
  bool autoMargins = false;     // am: a glyph in the window's last column moves the cursor on
  bool pendingWrap = false;     // xenl: ...only when the next glyph comes, not at once
  int colours = -1;             // colors; negative where the description gives none
  int pairs = -1;
  // lines and cols: the window's size, for where the kernel does not know it
  int windowRows = -1;
  int windowColumns = -1;

  const std::string& operator[](Escape which) const {
    return escapes[static_cast<std::size_t>(which)];
  }
  std::string& operator[](Escape which) { return escapes[static_cast<std::size_t>(which)]; }

  bool hasAlternateScreen() const {
    return !(*this)[Escape::enterAlternate].empty() && !(*this)[Escape::leaveAlternate].empty();
  }
  // Eight colours in pairs on black.
  bool drawsColours() const {
    return colours >= 8 && pairs > 8 && !(*this)[Escape::foreground].empty() &&
           !(*this)[Escape::background].empty();
  }
};

// The description of `type` for the terminal on standard output. nullopt when the database has
// none it will drive, with why in `whyNot`: the type not known, the database missing, or a
// hard-copy terminal.
std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot);

}  // namespace noctilumen
