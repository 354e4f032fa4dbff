// The framed title screen and the introduction with the legend of the star symbols.
#pragma once

#include "console/console.h"

namespace noctilumen {

void showTitleScreen(Console& console);
void showIntroduction(Console& console);
void drawDoubleFrame(Console& console, int top, int left, int bottom, int right);
void drawSingleFrame(Console& console, int top, int left, int bottom, int right);

}  // namespace noctilumen
