// The screen as plain text, for a reader without a terminal: its glyphs, no colours.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace noctilumen {

// Appends the 25 rows to `text`, each ending in a line feed, every code as its code page 437
// glyph in UTF-8 (the glyphs a terminal shows under a UTF-8 locale), blanks at the end of a row
// left out.
void appendScreenText(const TextScreen& screen, std::string& text);

}  // namespace noctilumen
