// One star as one character: the viewing window, the projection to a cell, the symbol.
// The projection is orthographic: x across, z up; y only says whether the star is in front.
#pragma once

#include "console/console.h"

namespace noctilumen {

struct ScreenCell {
  int row;
  int column;
};

struct StarSymbol {
  char symbol;
  int colour;
};

struct PlotResult {
  bool inWindow;
  ScreenCell cell;  // meaningful only when inWindow
};

// -0.32 <= x <= 0.32, y >= 0 and -0.2 <= z <= 0.2, every end included.
bool isInViewWindow(float x, float y, float z);
// column = floor(x * 121.875) + 40, row = 12 - floor(z * 55).
ScreenCell projectToCell(float x, float z);
StarSymbol magnitudeSymbol(float magnitude);
// Draws the star if it lies in the window and its cell is blank; the colour is 7 afterwards
// whenever the star was in the window, and untouched otherwise.
PlotResult plotStar(Console& console, float magnitude, float x, float y, float z);

}  // namespace noctilumen
