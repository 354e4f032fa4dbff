// The painter's view of the terminal's description: the strings it composes its output from,
// and how each code page 437 code is drawn there.
#pragma once

#include "console/terminal/screen_painter.h"
#include "console/terminal/terminal_description.h"

namespace noctilumen {

// `lineFeedMovesDown`: the terminal's modes add no carriage return to a line feed. `colours`:
// the cells are drawn in their colours.
PaintStrings paintStrings(const TerminalDescription& description, bool lineFeedMovesDown,
                          bool colours);

// Unicode glyphs in UTF-8; otherwise the plain stand-ins, and the line pieces through the
// terminal's alternate character set where its description maps them.
GlyphTable glyphTable(const TerminalDescription& description, bool unicode);

}  // namespace noctilumen
