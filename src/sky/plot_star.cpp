// The viewing window, the projection onto a cell, and the symbol by brightness.
#include "sky/plot_star.h"

#include <cmath>

#include "console/colours.h"
#include "console/numbers.h"

namespace noctilumen {
namespace {

constexpr float kHalfWidth = 0.32f;
constexpr float kHalfHeight = 0.2f;
// The window fills the star field: its half-width spans the 39 columns either side of the
// centre column 40 (columns 1 to 79), its half-height the 11 rows either side of row 12 (rows
// 1 to 23), so 39 / 0.32 = 121.875 columns and 11 / 0.2 = 55 rows per unit. Both are exact in
// a float, and the products at the edges, 0.32f * 121.875f and 0.2f * 55.0f, round to exactly
// 39 and 11: a star on an edge lands in the outermost column or row, never beyond.
constexpr float kColumnsPerUnit = 121.875f;
constexpr float kRowsPerUnit = 55.0f;
constexpr float kCentreColumn = 40.0f;
constexpr float kCentreRow = 12.0f;
constexpr int kSteadyWhite = colours::kWhite;
constexpr int kBlinkingWhite = colours::kBlinkingWhite;

}  // namespace

// |x| > 0.32 is x > 0.32 or x < -0.32 (a NaN is neither). The three answers are joined as bits,
// every comparison made: for the redraw, which asks for every star, that costs less than a
// branch for each on which the processor would guess wrong.
bool isInViewWindow(float x, float y, float z) {
  const int outside = static_cast<int>(std::fabs(x) > kHalfWidth) | static_cast<int>(y < 0.0f) |
                      static_cast<int>(std::fabs(z) > kHalfHeight);
  return outside == 0;
}

ScreenCell projectToCell(float x, float z) {
  const float column = floorOf(x * kColumnsPerUnit) + kCentreColumn;
  const float row = kCentreRow - floorOf(z * kRowsPerUnit);
  return {roundToInteger(row), roundToInteger(column)};
}

StarSymbol magnitudeSymbol(float magnitude) {
  StarSymbol symbol{'@', kSteadyWhite};
  if (magnitude > 0.99f) symbol = {'*', kSteadyWhite};
  if (magnitude > 1.99f) symbol = {'+', kSteadyWhite};
  if (magnitude > 2.99f) symbol = {'.', kBlinkingWhite};
  return symbol;
}

// The window test comes first and leaves everything untouched; past it, the colour is always
// set back to 7, whether the star is drawn or its cell is already taken.
PlotResult plotStar(Console& console, float magnitude, float x, float y, float z) {
  if (!isInViewWindow(x, y, z)) return {false, {0, 0}};
  const ScreenCell cell = projectToCell(x, z);
  console.moveCursor(cell.row, cell.column);
  const StarSymbol symbol = magnitudeSymbol(magnitude);
  console.setColour(symbol.colour);
  if (console.readCell(cell.row, cell.column) != ' ') {
    console.setColour(kSteadyWhite);
    return {true, cell};
  }
  console.writeText(std::string_view{&symbol.symbol, 1});
  console.setColour(kSteadyWhite);
  return {true, cell};
}

}  // namespace noctilumen
