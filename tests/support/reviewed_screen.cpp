// Reading reviewed-screen files and setting them against the terminal cell by cell.
#include "support/reviewed_screen.h"

#include <fstream>
#include <stdexcept>

namespace noctilumen::e2e {
namespace {

// Turns a text file into the keys to type and two grids, one of glyphs and one of colour letters,
// and compares those grids with the cells a terminal shows. Loading goes through one forward-only
// reader, in file order, and throws with the path and a line number at the first thing out of
// place. The comparison returns its findings as text instead, empty when the cells agree. It
// indexes the grids without checking their size, relying on the loader for 25 rows of 80
// characters.
constexpr int kRows = 25;
constexpr int kColumns = 80;
const std::string kBar = "+" + std::string(kColumns, '-') + "+";

struct CellStyle {
  int foreground;  // the terminal colour the PC colour is drawn in
  bool blink;
};

// The colour letters of the files: the PC colours the program writes in, as a terminal shows
// them (PC brown is the terminal's yellow, 3).
bool styleOf(char letter, CellStyle& style) {
  // w and W share colour 7 and differ only in blinking. An unknown letter leaves style untouched,
  // so the result must be tested before style is used.
  switch (letter) {
    case 'w':
      style = {7, false};
      return true;
    case 'W':
      style = {7, true};
      return true;
    case 'g':
      style = {2, false};
      return true;
    case 'b':
      style = {3, false};
      return true;
    case 'm':
      style = {5, false};
      return true;
    default:
      return false;
  }
}

class ScreenFile {
 public:
  explicit ScreenFile(const std::string& name)
      : path_{std::string{NOCTILUMEN_REVIEWED_SCREENS} + "/" + name + ".screen"} {
    std::ifstream file{path_};
    if (!file) throw std::runtime_error(path_ + ": cannot be read");
    for (std::string line; std::getline(file, line);) lines_.push_back(line);
  }

  [[noreturn]] void fail(const std::string& problem) const {
    // next_ counts the lines taken, which makes it the one-based number of the last one: 1 after
    // the first take.
    throw std::runtime_error(path_ + ":" + std::to_string(next_) + ": " + problem);
  }

  bool atEnd() const { return next_ >= lines_.size(); }
  const std::string& peek() const { return lines_[next_]; }
  // The reference stays valid while later lines are taken, because lines_ does not change after
  // construction.
  const std::string& take() {
    if (atEnd()) fail("the file ends too early");
    return lines_[next_++];
  }

  void expectBar() {
    if (take() != kBar) fail("a bar of 80 '-' between '+' was expected");
  }

  // 25 rows of 80 cells between bars.
  std::vector<std::string> grid() {
    // Only the opening bar is read here. The bar below the text grid is also the one that opens
    // the colour grid, and the loader reads the closing one itself.
    expectBar();
    std::vector<std::string> rows;
    for (int row = 0; row < kRows; ++row) {
      const std::string& line = take();
      // The size is in bytes, so a cell is exactly one byte and a multi-byte UTF-8 glyph makes the
      // row too long.
      if (line.size() != kColumns + 2 || line.front() != '|' || line.back() != '|') {
        fail("a row of 80 cells between '|' was expected");
      }
      rows.push_back(line.substr(1, kColumns));
    }
    return rows;
  }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// The keys as the header writes them: "\r" for Enter, "\\" for a backslash.
std::string unescapeKeys(const std::string& written, const ScreenFile& file) {
  std::string keys;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '\\') {
      keys += written[i];
    } else if (i + 1 < written.size() && (written[i + 1] == 'r' || written[i + 1] == '\\')) {
      // The increment also consumes the escaped character: a, backslash, r become two keys, a and
      // a carriage return.
      keys += written[++i] == 'r' ? '\r' : '\\';
    } else {
      file.fail("only \\r and \\\\ may follow a backslash in the keys");
    }
  }
  return keys;
}

// The whole file has been taken by now, so a failure carries the last line's number, and the row
// and column in its message locate the cell.
void checkColours(const ReviewedScreen& screen, const ScreenFile& file) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const char glyph = screen.text[row][column];
      const char letter = screen.colours[row][column];
      CellStyle style{};
      if (glyph == ' ' ? letter != ' ' : !styleOf(letter, style)) {
        file.fail("row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                  ": a blank cell takes a blank, any other a colour letter (w W g b m)");
      }
    }
  }
}

std::string describeCell(int row, int column, char glyph, char letter, const StyledCell& cell) {
  std::string text =
      "(" + std::to_string(row) + "," + std::to_string(column) + ") reviewed '" + glyph + "'";
  if (glyph != ' ') text += std::string{" colour "} + letter;
  return text + ", shown '" + cell.glyph + "' colour " + std::to_string(cell.foreground) +
         (cell.blink ? " blinking" : "") + "\n";
}

}  // namespace

ReviewedScreen loadReviewedScreen(const std::string& name) {
  ScreenFile file{name};
  ReviewedScreen screen;
  screen.name = name;
  while (!file.atEnd() && file.peek().starts_with("#")) file.take();
  const std::string& header = file.take();
  if (!header.starts_with("keys: ")) file.fail("\"keys: \" and the keys typed were expected");
  screen.keys = unescapeKeys(header.substr(6), file);
  screen.text = file.grid();
  screen.colours = file.grid();
  file.expectBar();
  if (!file.atEnd()) file.fail("nothing may follow the colour grid");
  checkColours(screen, file);
  return screen;
}

std::string differencesFrom(const ReviewedScreen& expected, const StyledScreen& shown) {
  std::string found;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const char glyph = expected.text[row - 1][column - 1];
      const char letter = expected.colours[row - 1][column - 1];
      const StyledCell cell = shown.at(row, column);
      CellStyle style{};
      // For a blank only the glyph counts, not its colour or blinking. Otherwise styleOf must come
      // before the comparisons that read style.
      const bool same = glyph == ' '
                            ? cell.glyph == " "
                            : cell.glyph == std::string(1, glyph) && styleOf(letter, style) &&
                                  cell.foreground == style.foreground && cell.blink == style.blink;
      if (!same) found += describeCell(row, column, glyph, letter, cell);
      // A wholly different screen would list up to 2000 cells, so the report is cut once it passes
      // 2000 bytes and the dots mark the cut.
      if (found.size() > 2000) return found + "...\n";
    }
  }
  return found;
}

}  // namespace noctilumen::e2e
