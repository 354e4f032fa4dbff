// The screen model's writing, wrapping and scrolling rules.
#include "console/text_screen.h"

#include <cassert>
#include <cstring>

namespace noctilumen {

// Keeps a grid of coloured cells with a cursor, and applies the rules by which text fills, wraps
// and scrolls it. writeText decides whether to begin on a fresh row, putCharacters fills the
// cells, and lineBreak moves down or has scrollUp make room. Callers count rows and columns from
// 1; the accessors subtract one to index the array. The current colour goes into written and
// blanked cells alike, so it has to be set before the write.
TextScreen::TextScreen() { clear(); }

// Four blank cells make one 64-bit word, stored twenty times a row: kept in a register and
// written whole, where a loop over two-byte cells is compiled to a byte at a time.
void TextScreen::clear() {
  std::array<Cell, 4> four;
  four.fill(Cell{kBlank, static_cast<std::uint8_t>(colour_)});
  std::uint64_t word = 0;
  static_assert(sizeof four == sizeof word);
  std::memcpy(&word, four.data(), sizeof word);
  for (auto& row : cells_) {
    // The 80 columns make exactly 20 steps of four; a width that four does not divide would write
    // past the row's end.
    for (std::size_t i = 0; i < row.size(); i += four.size()) {
      std::memcpy(static_cast<void*>(&row[i]), &word, sizeof word);
    }
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

void TextScreen::setColour(int colour) {
  assert(colour >= 0 && colour <= 31);
  colour_ = colour;
}

void TextScreen::moveCursor(int row, int column) {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TextScreen::putCharacter(std::uint8_t code) {
  at(cursorRow_, cursorColumn_) = Cell{code, static_cast<std::uint8_t>(colour_)};
  if (cursorColumn_ == kScreenColumns) {
    lineBreak();
  } else {
    ++cursorColumn_;
  }
}

void TextScreen::lineBreak() {
  cursorColumn_ = 1;
  // From row 23 the cursor moves to 24. From 24 it stays there after the scroll, and from 25 it
  // goes up to 24.
  if (cursorRow_ < kScrollRegionBottom) {
    ++cursorRow_;
  } else {
    scrollUp();
    cursorRow_ = kScrollRegionBottom;
  }
}

void TextScreen::writeText(std::string_view text) {
  if (text.empty()) return;
  // At column 75 the room is 81 - 75 = 6 cells: six characters stay on this row, seven start on
  // the next.
  const auto room = static_cast<std::size_t>(kScreenColumns + 1 - cursorColumn_);
  // At column 1 a break would gain no room and only leave a row empty, so a text longer than a row
  // simply wraps.
  if (text.size() > room && cursorColumn_ != 1) lineBreak();
  putCharacters(text);
}

// A row's share at a time: the cells are filled in one pass, the cursor moved once per row.
void TextScreen::putCharacters(std::string_view codes) {
  const auto colour = static_cast<std::uint8_t>(colour_);
  while (!codes.empty()) {
    const auto room = static_cast<std::size_t>(kScreenColumns + 1 - cursorColumn_);
    const std::size_t count = codes.size() < room ? codes.size() : room;
    Cell* cells = &at(cursorRow_, cursorColumn_);
    for (std::size_t i = 0; i < count; ++i) {
      cells[i] = Cell{static_cast<std::uint8_t>(codes[i]), colour};
    }
    codes.remove_prefix(count);
    // A text that ends exactly at column 80 breaks the line too, so the cursor never rests past
    // the last column.
    if (count == room) {
      lineBreak();
    } else {
      cursorColumn_ += static_cast<int>(count);
    }
  }
}

void TextScreen::writeLine(std::string_view text) {
  writeText(text);
  lineBreak();
}

const Cell& TextScreen::cell(int row, int column) const {
  assert(row >= 1 && row <= kScreenRows);
  assert(column >= 1 && column <= kScreenColumns);
  return cells_[row - 1][column - 1];
}

const std::array<Cell, kScreenColumns>& TextScreen::rowCells(int row) const {
  assert(row >= 1 && row <= kScreenRows);
  return cells_[row - 1];
}

std::string TextScreen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(cell(row, column).code));
  }
  return text;
}

void TextScreen::stepCursorBack() {
  // At row 1, column 1 neither branch applies and the cursor stays.
  if (cursorColumn_ > 1) {
    --cursorColumn_;
  } else if (cursorRow_ > 1) {
    --cursorRow_;
    cursorColumn_ = kScreenColumns;
  }
}

void TextScreen::blankCellAtCursor() {
  at(cursorRow_, cursorColumn_) = Cell{kBlank, static_cast<std::uint8_t>(colour_)};
}

void TextScreen::scrollUp() {
  // Goes from the top down, so that each row is copied up before it is overwritten itself.
  for (int row = 1; row < kScrollRegionBottom; ++row) cells_[row - 1] = cells_[row];
  cells_[kScrollRegionBottom - 1].fill(Cell{kBlank, static_cast<std::uint8_t>(colour_)});
}

Cell& TextScreen::at(int row, int column) {
  // Goes through the const accessor to share its range checks.
  return const_cast<Cell&>(static_cast<const TextScreen&>(*this).cell(row, column));
}

}  // namespace noctilumen
