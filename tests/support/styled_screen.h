// A pane's screen as tmux captures it with its escape sequences (capture-pane -p -e), read
// back into cells with their glyph, colour and blinking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noctilumen::e2e {

struct StyledCell {
  std::string glyph = " ";  // one character, as UTF-8
  int foreground = -1;      // 0 to 255; -1 for the terminal's default
  bool bold = false;
  bool blink = false;
};

class StyledScreen {
 public:
  // `capture` holds one line per row; styles carry over from one row to the next, as tmux
  // writes only the changes. Line-drawing characters (shifted out) become box-drawing glyphs.
  explicit StyledScreen(std::string_view capture);

  // Rows and columns from 1; cells past the end of a captured line are blank.
  StyledCell at(int row, int column) const;
  int rows() const { return static_cast<int>(rows_.size()); }
  std::string rowText(int row) const;
  // The glyphs of `length` cells from `column` on.
  std::string textAt(int row, int column, int length) const;

 private:
  std::vector<std::vector<StyledCell>> rows_;
};

}  // namespace noctilumen::e2e
