// The screen as plain text, for a reader without a terminal: its glyphs, no colours.
#pragma once

#include <array>
#include <string>

#include "console/text_screen.h"

namespace noctilumen {

// The text of screen after screen. Each row is made again only when its cells have changed
// since the screen before: from one wait to the next, most rows stay as they were.
class ScreenTexts {
 public:
  // Appends the 25 rows to `text`, each ending in a line feed, every code as its code page 437
  // glyph in UTF-8 (the glyphs a terminal shows under a UTF-8 locale), blanks at the end of a
  // row left out.
  void append(const TextScreen& screen, std::string& text);

 private:
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  std::array<std::string, kScreenRows> rows_;  // the text of cells_, each with its line feed
  bool made_ = false;
};

}  // namespace noctilumen
