// The screen's rows as UTF-8 lines, each made a row at a time through a table of the glyphs'
// bytes, and only when the row has changed.
#include "console/screen_text.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/cp437.h"

namespace noctilumen {
namespace {

// No glyph of code page 437 takes more than three bytes of UTF-8.
constexpr std::size_t kGlyphBytes = 3;

struct Utf8Glyph {
  std::array<char, kGlyphBytes> bytes{};
  std::size_t length = 0;
};

std::array<Utf8Glyph, 256> utf8Glyphs() {
  std::array<Utf8Glyph, 256> glyphs;
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const std::string text = cp437TextToUtf8(std::string(1, static_cast<char>(code)));
    assert(text.size() <= kGlyphBytes);
    glyphs[code].length = text.size();
    std::memcpy(glyphs[code].bytes.data(), text.data(), text.size());
  }
  return glyphs;
}

const std::array<Utf8Glyph, 256>& glyphTable() {
  static const std::array<Utf8Glyph, 256> glyphs = utf8Glyphs();
  return glyphs;
}

// The columns up to the row's last one that shows something: code 0 shows as a blank too.
std::size_t shownWidth(const std::array<Cell, kScreenColumns>& cells) {
  std::size_t width = cells.size();
  while (width > 0 && (cells[width - 1].code == kBlank || cells[width - 1].code == 0)) --width;
  return width;
}

// Compared as bytes: a cell is two bytes and nothing else, which the loop of == is not told.
static_assert(sizeof(Cell) == 2);
bool sameCells(const std::array<Cell, kScreenColumns>& a,
               const std::array<Cell, kScreenColumns>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

void appendRowText(const std::array<Cell, kScreenColumns>& cells, std::string& text) {
  const std::array<Utf8Glyph, 256>& glyphs = glyphTable();
  std::array<char, kScreenColumns * kGlyphBytes + 1> row{};
  char* out = row.data();
  const std::size_t width = shownWidth(cells);
  for (std::size_t column = 0; column < width; ++column) {
    const Utf8Glyph& glyph = glyphs[cells[column].code];
    std::memcpy(out, glyph.bytes.data(), kGlyphBytes);  // the whole slot: only `length` counts
    out += glyph.length;
  }
  *out++ = '\n';
  text.append(row.data(), out);
}

}  // namespace

void ScreenTexts::append(const TextScreen& screen, std::string& text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::array<Cell, kScreenColumns>& cells = screen.rowCells(row);
    const auto index = static_cast<std::size_t>(row - 1);
    if (!made_ || !sameCells(cells, cells_[index])) {
      cells_[index] = cells;
      rows_[index].clear();
      appendRowText(cells, rows_[index]);
    }
    text += rows_[index];
  }
  made_ = true;
}

}  // namespace noctilumen
