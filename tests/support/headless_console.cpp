// Reading the headless screen back as text for comparisons.
#include "support/headless_console.h"

#include "support/screen_rows.h"

namespace noctilumen::testing {

// Builds a console on a face given the keys, then opens and clears it, so a test starts from a
// cleared screen and reads it back by row or by cell. The face must stay declared before the
// console, which is constructed from it.
HeadlessConsole::HeadlessConsole(std::string_view keys) : face(keys), console(face) {
  console.openConsole();
  console.clearScreen();
}

std::string HeadlessConsole::row(int r) const { return trimmedRow(console.screen(), r); }

std::string HeadlessConsole::rows(int first, int last) const {
  std::string text;
  for (int r = first; r <= last; ++r) {
    text += row(r);
    // Breaks go only between rows, so the last row ends without one.
    if (r < last) text += '\n';
  }
  return text;
}

std::string HeadlessConsole::screenText() const { return rows(1, kScreenRows); }

int HeadlessConsole::colourAt(int r, int column) const {
  return console.screen().cell(r, column).colour;
}

int HeadlessConsole::codeAt(int r, int column) const {
  return console.screen().cell(r, column).code;
}

}  // namespace noctilumen::testing
