// The viewing window's edges, the projection, the symbols and the first-writer rule.
#include "sky/plot_star.h"

#include <gtest/gtest.h>

#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::HeadlessSession;

// Checks how plotStar turns a direction into a screen cell, which symbol magnitudeSymbol picks,
// and when a star is refused. The window cases run through one parameterised test that compares
// the returned cell with the character really on the screen. The remaining tests put something in
// the centre cell, or set a colour and cursor first, to show what a plot leaves alone.
struct WindowCase {
  const char* name;
  float x, y, z;
  bool inWindow;
  int row, column;
};

class PlottingInTheWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PlottingInTheWindow, EdgesAreIncluded) {
  const WindowCase& c = GetParam();
  HeadlessSession s;
  // Magnitude 1.5 falls in the class drawn as an asterisk, which the check below looks for.
  const PlotResult result = plotStar(s.console, 1.5f, c.x, c.y, c.z);
  EXPECT_EQ(result.inWindow, c.inWindow);
  if (c.inWindow) {
    EXPECT_EQ(result.cell.row, c.row);
    EXPECT_EQ(result.cell.column, c.column);
    EXPECT_EQ(s.codeAt(c.row, c.column), '*');
  } else {
    // Twenty-five blank rows joined by 24 newlines: nothing was drawn in another cell either.
    EXPECT_EQ(s.screenText(), std::string(24, '\n'));
  }
}

// With the factors placeStar uses in the redraw tests, x = 0.32 gives 0.32 * 121.875 = 39 columns
// right of 40, and z = 0.2 gives 0.2 * 55 = 11 rows above 12. Fractions round down, so x = -1e-6
// already lands in column 39. The Past cases are the next float beyond each edge.
// SpreadOutOfTheWindow would be inside if x were divided by y.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlottingInTheWindow,
    ::testing::Values(WindowCase{"Centre", 0.0f, 1.0f, 0.0f, true, 12, 40},
                      WindowCase{"RightEdge", 0.32f, 0.9f, 0.0f, true, 12, 79},
                      WindowCase{"LeftEdge", -0.32f, 0.9f, 0.0f, true, 12, 1},
                      WindowCase{"TopEdge", 0.0f, 0.9f, 0.2f, true, 1, 40},
                      WindowCase{"BottomEdge", 0.0f, 0.9f, -0.2f, true, 23, 40},
                      WindowCase{"YZeroIsVisible", 0.0f, 0.0f, 0.0f, true, 12, 40},
                      WindowCase{"JustLeftOfCentre", -1e-6f, 1.0f, 0.0f, true, 12, 39},
                      WindowCase{"JustBelowCentre", 0.0f, 1.0f, -1e-6f, true, 13, 40},
                      WindowCase{"PastRight", 0.32000002f, 0.9f, 0.0f, false, 0, 0},
                      WindowCase{"PastLeft", -0.32000002f, 0.9f, 0.0f, false, 0, 0},
                      WindowCase{"PastTop", 0.0f, 0.9f, 0.20000002f, false, 0, 0},
                      WindowCase{"PastBottom", 0.0f, 0.9f, -0.20000002f, false, 0, 0},
                      WindowCase{"Behind", 0.0f, -1e-30f, 0.0f, false, 0, 0},
                      WindowCase{"SpreadOutOfTheWindow", 0.4f, 2.0f, 0.0f, false, 0, 0}),
    [](const auto& info) { return std::string{info.param.name}; });

// A limit is 0.99 or 1.99, not the next whole number, so 0.991 is already in the second class. The
// last class has no faint end here: 10.0 still gets a symbol.
TEST(MagnitudeSymbol, ThresholdsBelongToTheBrighterClass) {
  const struct {
    float magnitude;
    char symbol;
    int colour;
  } cases[] = {{-1.46f, '@', 7}, {0.99f, '@', 7}, {0.991f, '*', 7}, {1.99f, '*', 7},
               {2.0f, '+', 7},   {2.99f, '+', 7}, {3.0f, '.', 23},  {10.0f, '.', 23}};
  for (const auto& c : cases) {
    const StarSymbol symbol = magnitudeSymbol(c.magnitude);
    EXPECT_EQ(symbol.symbol, c.symbol) << c.magnitude;
    EXPECT_EQ(symbol.colour, c.colour) << c.magnitude;
  }
}

TEST(PlotStar, WritesInTheSymbolColourAndEndsInColour7) {
  HeadlessSession s;
  plotStar(s.console, 3.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(s.codeAt(12, 40), '.');
  EXPECT_EQ(s.colourAt(12, 40), 23);
  EXPECT_EQ(s.console.screen().colour(), 7);
  // Writing the star moves the cursor one cell on from column 40.
  EXPECT_EQ(s.console.screen().cursorColumn(), 41);
}

TEST(PlotStar, ASharedCellGoesToTheFirstStar) {
  HeadlessSession s;
  // Both stars fall in cell 12, 40: 0.001 and 0.002 times 121.875 are less than one column.
  plotStar(s.console, 0.5f, 0.001f, 1.0f, 0.001f);
  const PlotResult second = plotStar(s.console, 3.5f, 0.002f, 1.0f, 0.002f);
  // inWindow reports where the star projects, not whether it was written.
  EXPECT_TRUE(second.inWindow);
  EXPECT_EQ(s.codeAt(12, 40), '@');
  EXPECT_EQ(s.colourAt(12, 40), 7);
  EXPECT_EQ(s.console.screen().colour(), 7);
}

TEST(PlotStar, ACellHoldingALetterRefusesTheStar) {
  HeadlessSession s;
  s.console.moveCursor(12, 40);
  s.console.writeText("S");
  const PlotResult result = plotStar(s.console, 3.5f, 0.0f, 1.0f, 0.0f);
  EXPECT_TRUE(result.inWindow);
  EXPECT_EQ(s.codeAt(12, 40), 'S');
  EXPECT_EQ(s.console.screen().colour(), 7);
}

TEST(PlotStar, OutsideTheWindowNothingChangesNotEvenTheColour) {
  HeadlessSession s;
  // Colour 2 is set first because a plot that draws ends in 7; a needless reset would show here.
  s.console.setColour(2);
  s.console.moveCursor(3, 3);
  plotStar(s.console, 3.5f, 0.5f, 1.0f, 0.0f);
  EXPECT_EQ(s.console.screen().colour(), 2);
  EXPECT_EQ(s.console.screen().cursorRow(), 3);
  EXPECT_EQ(s.console.screen().cursorColumn(), 3);
}

}  // namespace
}  // namespace noctilumen
