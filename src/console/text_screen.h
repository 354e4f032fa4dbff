// The 80 by 25 text screen as a plain value: cells, cursor, current colour.
// Every write of the program lands here first; a console face only shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/colours.h"

namespace noctilumen {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Rows 1 to 24 scroll; row 25 never moves.
inline constexpr int kScrollRegionBottom = 24;
inline constexpr std::uint8_t kBlank = 32;
inline constexpr int kDefaultColour = colours::kWhite;

struct Cell {
  std::uint8_t code = kBlank;            // code page 437 character
  std::uint8_t colour = kDefaultColour;  // 0 to 31: low four bits foreground, +16 blinking
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // Every cell blank in the current colour; cursor to row 1, column 1.
  void clear();
  void setColour(int colour);
  void moveCursor(int row, int column);
  // One character at the cursor; after column 80 the cursor takes a line break.
  void putCharacter(std::uint8_t code);
  // The characters one after another as putCharacter puts them, without the fit of writeText.
  void putCharacters(std::string_view codes);
  // Cursor to column 1 of the next row; on rows 24 and 25, rows 1 to 24 scroll up instead.
  void lineBreak();
  // Writes at the cursor; a text that does not fit the rest of the row starts on the next one.
  void writeText(std::string_view text);
  void writeLine(std::string_view text);
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  const Cell& cell(int row, int column) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  int colour() const { return colour_; }
  bool cursorVisible() const { return cursorVisible_; }
  // The characters of one row as text (codes as bytes), trailing blanks kept.
  std::string rowText(int row) const;
  // The cells of one row, columns 1 to 80.
  const std::array<Cell, kScreenColumns>& rowCells(int row) const;

  // Moves the cursor back one cell, to column 80 of the row above from column 1.
  void stepCursorBack();
  // Blanks the cell under the cursor in the current colour; the cursor stays.
  void blankCellAtCursor();

 private:
  void scrollUp();
  Cell& at(int row, int column);

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int colour_ = kDefaultColour;
  bool cursorVisible_ = false;
};

}  // namespace noctilumen
