// The least number of bytes that turn one shown screen into the next on a given terminal, found
// by a shortest-path search over every way of painting it: only the cells that differ must be
// written, the cursor goes by the cheapest of the absolute and relative moves (an address, home,
// a row or column address, a carriage return, steps or counts in each direction, line feeds),
// a run of one printable ASCII glyph may be written once and repeated (rep, short of the last
// column, where a wrap would wait: tmux, for one, repeats no other glyph), blank runs may be erased
// (to a row's end, a count of cells, to the screen's end, or the whole screen), the attributes
// change by the shortest sequence, and the cursor ends where it is shown. Tabs are left out: where
// the tab stops stand is the user's setting, which no description tells. The benchmark's yardstick,
// written apart from the program's own painter.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace noctilumen::bench {

inline constexpr int kCells = kScreenRows * kScreenColumns;
inline constexpr int kNever = 1 << 28;  // the cost of a capability the terminal lacks

// The length in bytes of each string the terminal's description offers, each expanded for
// every argument it can take here. kNever where the terminal has no such string.
struct StringCosts {
  std::array<std::array<int, kScreenColumns>, kScreenRows> cup{};  // row, column from 0
  std::array<int, kScreenRows> vpa{};
  std::array<int, kScreenColumns> hpa{};
  std::array<int, kScreenColumns + 1> cuf{};  // by count, 1 to 80
  std::array<int, kScreenColumns + 1> cub{};
  std::array<int, kScreenColumns + 1> ech{};
  std::array<int, kScreenColumns + 1> rep{};  // what follows the glyph, for a run of 2 to 80
  std::array<int, kScreenRows + 1> cuu{};     // by count, 1 to 25
  std::array<int, kScreenRows + 1> cud{};
  int cuf1 = kNever, cub1 = kNever, cuu1 = kNever, cr = kNever, home = kNever;
  int lineFeed = kNever;  // cud1, where it goes down in the same column
  int el = kNever, ed = kNever, clear = kNever, civis = kNever, cnorm = kNever, smcup = 0;
  int sgr0 = kNever, bold = kNever, blink = kNever;
  std::array<int, 4> sgr{};  // sgr() with bold (bit 0) and blinking (bit 1) only, kNever if none
  std::array<int, 8> setaf{};
  int setabBlack = kNever;
  bool erasesInColour = false;   // bce: an erase takes the current background
  bool colours = true;           // setaf and setab: the cells' colours are drawn
  std::array<int, 256> glyph{};  // bytes of each code's glyph
};

// Reads the description of the terminal type; false when the type is not known.
bool setUpTerminalType(const char* type);
// Whether the program draws colours on the terminal type set up.
bool drawsColours();
// Whether the terminal type set up can hide the cursor.
bool hidesCursor();
// The lengths for the terminal type set up; a line feed counts as a move down only where the
// terminal's modes leave it so.
StringCosts readStringCosts(bool lineFeedMovesDown);

// The terminal's pen: foreground (0 to 7, 8 the terminal's default), bold, blinking, and
// whether the background is black rather than the terminal's default.
struct Pen {
  int foreground = 8;
  bool bold = false;
  bool blinking = false;
  bool blackBackground = false;
  bool operator==(const Pen&) const = default;
};

// Where the terminal's cursor and pen stand between two paints.
struct TerminalState {
  int cursor = 0;        // a cell, row-major from 0
  bool pending = false;  // the last column was just written: the next glyph would wrap
  bool cursorShown = true;
  Pen pen{};
};

struct Shown {
  std::array<Cell, kCells> cells{};
  int cursor = 0;  // where the model's cursor is, row-major from 0
  bool cursorShown = false;
};

Shown shownOf(const TextScreen& screen);

struct LeastPaint {
  int bytes = 0;
  TerminalState after;
};

// From `before` on the terminal, in `state`, to `after`.
LeastPaint leastPaint(const StringCosts& costs, const Shown& before, const TerminalState& state,
                      const Shown& after);
// From an unknown screen: the screen erased whole in black first, then `after` painted.
LeastPaint leastRepaint(const StringCosts& costs, const TerminalState& state, const Shown& after);
// The same where the terminal's pen and whether its cursor is shown are not known (after a
// change of the window's size, the terminal may have been reset): the attributes are reset
// first, and the cursor shown or hidden whatever it was.
LeastPaint leastRepaintFromUnknown(const StringCosts& costs, const Shown& after);

}  // namespace noctilumen::bench
