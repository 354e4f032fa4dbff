// Everything the program reads of the terminal's description, read once from the terminal
// database (terminal_database), in one table. The painter takes its view of it, the hand-back
// and the face what they write.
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
  // For a window that reports no size: LINES and COLUMNS where they hold whole positive numbers,
  // else the description's lines and cols, else 24 by 80.
  int lineCount = -1;
  int columnCount = -1;

  const std::string& operator[](Capability which) const {
    return strings[static_cast<std::size_t>(which)];
  }
};

// The description of `type`; nothing, with the reason in `whyNot`, when the type is not known,
// the database is missing, or the type is generic or a hard-copy terminal.
std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot);

}  // namespace noctilumen
