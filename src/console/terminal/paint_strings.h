// The terminal's description loaded through the terminal library, the strings the painter
// composes its output from, and how each code page 437 code is drawn there.
#pragma once

#include <string>

#include "console/terminal/screen_painter.h"

namespace noctilumen {

// Reads the description of the terminal type for the terminal on standard output; false when
// the type is not known. Everything below reads the description loaded last.
bool loadTerminalDescription(const std::string& type);
// Frees the description loaded last, once nothing more is read from it.
void unloadTerminalDescription();

// For the terminal type the terminal library has been set up for. `lineFeedMovesDown`: the
// terminal's modes add no carriage return to a line feed. `colours`: the cells are drawn in
// their colours.
PaintStrings readPaintStrings(bool lineFeedMovesDown, bool colours);

// Unicode glyphs in UTF-8; otherwise the plain stand-ins, and the line pieces through the
// terminal's alternate character set where its description maps them.
GlyphTable readGlyphTable(bool unicode);

}  // namespace noctilumen
