// The screen as plain text, for a reader without a terminal: its glyphs, no colours.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace noctilumen {

// The 25 rows, each ending in a line feed, every code as its code page 437 glyph in UTF-8 (the
// glyphs a terminal shows under a UTF-8 locale), blanks at the end of a row left out.
std::string screenText(const TextScreen& screen);

}  // namespace noctilumen
