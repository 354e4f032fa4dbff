// Reading tmux's styled capture: SGR sequences, the line-drawing shift, UTF-8 glyphs.
#include "support/styled_screen.h"

#include <cstddef>
#include <cstdlib>

namespace noctilumen::e2e {
namespace {

// The DEC line-drawing letters a terminal shows as box pieces while shifted out.
std::string lineDrawingGlyph(char letter) {
  // Letters without a box piece here come back unchanged.
  switch (letter) {
    case 'j':
      return "┘";
    case 'k':
      return "┐";
    case 'l':
      return "┌";
    case 'm':
      return "└";
    case 'n':
      return "┼";
    case 'q':
      return "─";
    case 't':
      return "├";
    case 'u':
      return "┤";
    case 'v':
      return "┴";
    case 'w':
      return "┬";
    case 'x':
      return "│";
    default:
      return std::string(1, letter);
  }
}

// Splits at semicolons and colons alike. An empty part counts as 0, so "" gives {0}, which makes a
// bare ESC [ m a reset, and "1;;31" gives {1, 0, 31}.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of(";:", start);
    const std::string_view part = text.substr(start, end - start);
    values.push_back(part.empty() ? 0 : std::atoi(std::string{part}.c_str()));
    if (end == std::string_view::npos) return values;
    start = end + 1;
  }
}

// An SGR colour of the 8, the 8 bright or the 256, from `offset` (30 for foregrounds, 40 for
// backgrounds); false when the value is no colour of that kind.
bool applyColour(const std::vector<int>& values, std::size_t& i, int offset, int& colour) {
  // With offset 30, 31 gives 1, 94 gives 94 - 30 - 60 + 8 = 12, 39 gives the default -1, and
  // 38;5;208 gives 208.
  const int value = values[i];
  if (value >= offset && value <= offset + 7) {
    colour = value - offset;
  } else if (value >= offset + 60 && value <= offset + 67) {
    colour = value - offset - 60 + 8;
  } else if (value == offset + 9) {
    colour = -1;
  } else if (value == offset + 8 && i + 2 < values.size() && values[i + 1] == 5) {
    colour = values[i + 2];
    // Leaves i on the last value used; the caller's loop steps past it. Otherwise the 5 and the
    // colour number would be read as attributes.
    i += 2;
  } else {
    return false;
  }
  return true;
}

// Changes the running style in place; codes not listed leave it as it is.
void applyAttribute(int value, StyledCell& style) {
  switch (value) {
    case 0:
      style = StyledCell{};
      break;
    case 1:
      style.bold = true;
      break;
    case 4:
      style.underline = true;
      break;
    case 5:
      style.blink = true;
      break;
    case 7:
      style.reverse = true;
      break;
    case 22:
      style.bold = false;
      break;
    case 24:
      style.underline = false;
      break;
    case 25:
      style.blink = false;
      break;
    case 27:
      style.reverse = false;
      break;
    default:
      break;
  }
}

// Each value is tried as a foreground, then a background, then an attribute. Values apply in
// order, so "0;1" ends bold while "1;0" ends plain.
void applySgr(std::string_view text, StyledCell& style) {
  const std::vector<int> values = parameters(text);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (applyColour(values, i, 30, style.foreground)) continue;
    if (applyColour(values, i, 40, style.background)) continue;
    applyAttribute(values[i], style);
  }
}

// The lead byte alone tells the length; the bytes that follow are not checked.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// One pass over the bytes: escape sequences and shifts change the state held outside the loop, and
// everything else becomes a cell carrying the current style.
StyledScreen::StyledScreen(std::string_view capture) : captured_(true) {
  StyledCell style;
  bool shiftedOut = false;
  // There must be a row before the first glyph, since cells go to rows_.back().
  rows_.emplace_back();
  for (std::size_t i = 0; i < capture.size();) {
    const char c = capture[i];
    if (c == '\n') {
      rows_.emplace_back();
      ++i;
    } else if (c == '\x1B' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
      // A sequence cut off by the capture's end has no final letter, so reading stops there.
      if (end == std::string_view::npos) break;
      // Only SGR sequences, ending in m, have an effect; others are skipped whole. For ESC [ 1 ; 3
      // 1 m at i = 0, end is 6 and the 4 characters "1;31" are passed on.
      if (capture[end] == 'm') applySgr(capture.substr(i + 2, end - i - 2), style);
      i = end + 1;
    } else if (c == '\x1B') {
      const bool designation =
          i + 1 < capture.size() && (capture[i + 1] == '(' || capture[i + 1] == ')');
      i += designation ? 3 : 2;  // ESC ( B chooses a character set
    } else if (c == '\x0E' || c == '\x0F') {
      shiftedOut = c == '\x0E';
      ++i;
    } else {
      const std::size_t length = utf8Length(static_cast<unsigned char>(c));
      StyledCell cell = style;
      // The shift concerns single bytes only; a longer UTF-8 character is kept as it is even while
      // shifted out.
      cell.glyph =
          shiftedOut && length == 1 ? lineDrawingGlyph(c) : std::string{capture.substr(i, length)};
      rows_.back().push_back(cell);
      i += length;
    }
  }
  // A newline at the capture's end opens a row that is not there. Just that one is dropped, so
  // earlier blank rows keep their place in the count; an empty capture gives no rows.
  if (rows_.back().empty()) rows_.pop_back();
}

StyledCell StyledScreen::at(int row, int column) const {
  StyledCell beyond{.background = captured_ ? kUnseenBackground : -1};
  if (row < 1 || row > rows()) return beyond;
  const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(cells.size())) return beyond;
  return cells[static_cast<std::size_t>(column - 1)];
}

// Only the cells the row has, without padding; a row outside the screen gives an empty text.
std::string StyledScreen::rowText(int row) const {
  std::string text;
  if (row < 1 || row > rows()) return text;
  for (const StyledCell& cell : rows_[static_cast<std::size_t>(row - 1)]) text += cell.glyph;
  return text;
}

// Goes through at(), so cells past a row's end count as blanks and the result covers `length`
// cells, though it can be more bytes where glyphs are not ASCII.
std::string StyledScreen::textAt(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += at(row, column + i).glyph;
  return text;
}

}  // namespace noctilumen::e2e
