// Reading the headless screen back as text for comparisons.
#include "support/headless_session.h"

#include "support/screen_rows.h"

namespace noctilumen::testing {

HeadlessSession::HeadlessSession(std::string_view keys)
    : face(keys), console(face), state(console) {
  console.openConsole();
  console.clearScreen();
}

std::string HeadlessSession::row(int r) const { return trimmedRow(console.screen(), r); }

std::string HeadlessSession::rows(int first, int last) const {
  std::string text;
  for (int r = first; r <= last; ++r) {
    text += row(r);
    if (r < last) text += '\n';
  }
  return text;
}

std::string HeadlessSession::screenText() const { return rows(1, kScreenRows); }

int HeadlessSession::colourAt(int r, int column) const {
  return console.screen().cell(r, column).colour;
}

int HeadlessSession::codeAt(int r, int column) const {
  return console.screen().cell(r, column).code;
}

}  // namespace noctilumen::testing
