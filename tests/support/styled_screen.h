// A terminal's screen as cells with their glyph, colours and attributes: read back from the
// capture tmux makes with its escape sequences (capture-pane -p -e), or made cell by cell by
// an emulated terminal.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace noctilumen::e2e {

// A background the capture cannot tell: tmux leaves out the blanks at a line's end, colours and
// all.
inline constexpr int kUnseenBackground = -3;

struct StyledCell {
  std::string glyph = " ";  // one character, as UTF-8
  int foreground = -1;      // 0 to 255; -1 for the terminal's default, -2 for a direct colour
  int background = -1;      // the same
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

class StyledScreen {
 public:
  // `capture` holds one line per row; styles carry over from one row to the next, as tmux
  // writes only the changes. Line-drawing characters (shifted out) become box-drawing glyphs.
  explicit StyledScreen(std::string_view capture);
  // Row by row, each as many cells as it has.
  explicit StyledScreen(std::vector<std::vector<StyledCell>> rows) : rows_(std::move(rows)) {}

  // Rows and columns from 1; cells past the end of a captured line are blank, on an unseen
  // background; past the end of a row made cell by cell, blank on the default.
  StyledCell at(int row, int column) const;
  int rows() const { return static_cast<int>(rows_.size()); }
  std::string rowText(int row) const;
  // The glyphs of `length` cells from `column` on.
  std::string textAt(int row, int column, int length) const;

 private:
  std::vector<std::vector<StyledCell>> rows_;
  bool captured_ = false;
};

}  // namespace noctilumen::e2e
