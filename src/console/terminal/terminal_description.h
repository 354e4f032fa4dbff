// Everything the program reads of the terminal's description, read once, in one table: the one
// place that asks the terminal library. The painter takes its view of it, the hand-back and the
// face what they write.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace noctilumen {

// The strings the program uses. The parameterised ones come first, in the order of
// PaintStrings::Parameterised.
enum class Capability {
  cursorAddress,    // cup
  rowAddress,       // vpa
  columnAddress,    // hpa
  right,            // cuf
  left,             // cub
  up,               // cuu
  down,             // cud
  eraseCharacters,  // ech
  repeat,           // rep
  foreground,       // setaf
  background,       // setab
  carriageReturn,   // cr
  downOne,          // cud1
  upOne,            // cuu1
  leftOne,          // cub1
  rightOne,         // cuf1
  home,             // home
  eraseLine,        // el
  eraseBelow,       // ed
  clearScreen,      // clear
  attributesOff,    // sgr0
  bold,             // bold
  blink,            // blink
  alternateReady,   // enacs
  alternateOn,      // smacs
  alternateOff,     // rmacs
  lineDrawing,      // acsc
  cursorHidden,     // civis
  cursorNormal,     // cnorm
  enterAlternate,   // smcup
  leaveAlternate,   // rmcup
  keypadOff,        // rmkx
  bell,             // bel
  flash,            // flash
  count
};
inline constexpr std::size_t kParameterisedCapabilities = 11;
inline constexpr std::size_t kCapabilities = static_cast<std::size_t>(Capability::count);

struct TerminalDescription {
  // Without their delays; empty where the description has none, and a parameterised one also
  // where it does not expand safely with integers.
  std::array<std::string, kCapabilities> strings;
  bool erasesInColour = false;  // bce
  bool autoMargins = false;     // am
  bool pendingWrap = false;     // xenl
  int colours = -1;             // colors; -1 where not given
  int pairs = -1;
  int lineCount = -1;    // lines
  int columnCount = -1;  // cols

  const std::string& operator[](Capability which) const {
    return strings[static_cast<std::size_t>(which)];
  }
};

// The description of `type` for the terminal on standard output; nothing, with the reason in
// `whyNot`, when the type is not known, the database is missing or the terminal is hard-copy.
std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot);

}  // namespace noctilumen
