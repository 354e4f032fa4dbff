// The redraw: positions moved and stored, stars replotted, and name labels with their
// first-writer rules, on small hand-made skies.
#include "sky/redraw_sky.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::HeadlessSession;

// A star placed so that it projects to (row, column) under the identity.
void placeStar(ProgramState& state, int slot, int row, int column, float magnitude,
               const std::string& common, const std::string& scientific) {
  // The catalogue keeps parallel arrays indexed by slot, and the tests count slots from 1.
  state.catalogue.magnitude[slot] = magnitude;
  state.catalogue.commonName[slot] = common;
  state.catalogue.scientificName[slot] = scientific;
  // Column 79 is reached only at the window's edge itself.
  const float x = column == 79 ? 0.32f : (static_cast<float>(column) - 40.0f + 0.5f) / 121.875f;
  // The added half aims at the middle of a cell, so rounding cannot push the star into a
  // neighbour: row 10 gives 2.5 / 55, which is 2 whole rows above 12. In column 79 the half would
  // make x about 0.324, past the edge at 0.32, hence the special case.
  const float z = (12.0f - static_cast<float>(row) + 0.5f) / 55.0f;
  state.catalogue.position[slot] = PositionVector{1.0f, x, 0.9f, z};
  // The count is the highest slot used, so stars may be placed in any order.
  if (static_cast<float>(slot) > state.starCount) state.starCount = static_cast<float>(slot);
}

// Sets the action number and the label mode together, since names need both to agree. A scale of 1
// leaves the stars where placeStar put them.
void redrawWithNames(ProgramState& state, LabelMode mode) {
  state.actionNumber = mode == LabelMode::scientific ? 5.0f : 4.0f;
  state.labelMode = mode;
  setUniformScale(state.viewTransform, 1.0f);
  redrawSky(state);
}

// Keeps trailing blanks, so an expected string has exactly last - first + 1 characters and shows
// the empty cells too.
std::string cells(const HeadlessSession& s, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text.push_back(char(s.codeAt(row, column)));
  return text;
}

// One sky on row 10. The order of the stars matters: each star and its label are finished before
// the next star is plotted.
struct LabelCase {
  const char* name;
  // Up to three stars in catalogue order: row, column, magnitude, common name.
  struct Star {
    int column;
    float magnitude;
    const char* commonName;
  };
  std::vector<Star> stars;
  int first, last;       // the columns of row 10 to compare
  const char* expected;  // what they show
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

// A name starts one column right of its star, and each letter uses up a column whether or not its
// cell is blank. A letter that meets an occupied cell is lost, not shifted.
TEST_P(Labels, FillOnlyBlankCellsAndUseUpSkippedColumns) {
  const LabelCase& c = GetParam();
  HeadlessSession s;
  int slot = 1;
  for (const auto& star : c.stars) {
    placeStar(s.state, slot++, 10, star.column, star.magnitude, star.commonName, "x");
  }
  redrawWithNames(s.state, LabelMode::common);
  EXPECT_EQ(cells(s, 10, c.first, c.last), c.expected);
  EXPECT_EQ(s.codeAt(10, 80), ' ');
  EXPECT_EQ(s.console.screen().colour(), 7);
}

// In StarUnderAnEarlierLabelIsHiddenButNamed, Vega fills columns 41 to 44, so the star in 42 finds
// a letter in its cell. Deneb would run from 43 to 47: D and e meet g and a, and only neb appears,
// in 45 to 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, Labels,
    ::testing::Values(
        LabelCase{"CutAfterColumn79", {{70, 0.5f, "Rigil Kentaurus"}}, 70, 80, "@Rigil Ken "},
        LabelCase{"NoLabelInColumn79", {{79, 0.5f, "Vega"}}, 78, 80, " @ "},
        LabelCase{"OneLetterFromColumn78", {{78, 0.5f, "Vega"}}, 77, 80, " @V "},
        LabelCase{
            "SkipsAStarAndContinues", {{53, 1.5f, ""}, {50, 0.5f, "Sirius"}}, 50, 59, "@Si*ius   "},
        LabelCase{"StarUnderAnEarlierLabelIsHiddenButNamed",
                  {{40, 0.5f, "Vega"}, {42, 1.5f, "Deneb"}},
                  40,
                  48,
                  "@Veganeb "},
        LabelCase{"EmptyCommonNameWritesNothing", {{30, 2.5f, ""}}, 29, 33, " +   "},
        LabelCase{"FaintStarsAreNamedToo", {{20, 4.1f, "Faint"}}, 20, 25, ".Faint"}),
    [](const auto& info) { return std::string{info.param.name}; });

// The blank inside Beta Orionis falls in column 15, just where the second star is plotted. Had the
// label written its blank as an occupied cell, the plus would be missing.
TEST(Labels, LettersAreGreenAndABlankInANameStaysFreeForALaterStar) {
  HeadlessSession s;
  placeStar(s.state, 1, 8, 10, 0.5f, "", "Beta Orionis");
  placeStar(s.state, 2, 8, 15, 2.5f, "", "Tau Ceti");
  redrawWithNames(s.state, LabelMode::scientific);
  // "Tau Ceti" starts in column 16 but only its last letter finds a blank cell, in 23.
  EXPECT_EQ(cells(s, 8, 10, 24), "@Beta+Orionisi ");
  EXPECT_EQ(s.colourAt(8, 11), 2);
  EXPECT_EQ(s.colourAt(8, 15), 7);  // the later star took the blank
  EXPECT_EQ(s.colourAt(8, 23), 2);
}

TEST(Labels, AStarFainterThanTheLimitIsDrawnButNotNamed) {
  HeadlessSession s;
  // Magnitude 10.5 still gets the faintest symbol; FaintStarsAreNamedToo shows that 4.1 is bright
  // enough for a name.
  placeStar(s.state, 1, 8, 10, 10.5f, "Dim", "x");
  redrawWithNames(s.state, LabelMode::common);
  EXPECT_EQ(cells(s, 8, 10, 13), ".   ");
}

TEST(Labels, OnlyTheRedrawAfterActions4And5WritesNames) {
  HeadlessSession s;
  placeStar(s.state, 1, 8, 10, 0.5f, "Vega", "Alpha Lyrae");
  s.state.labelMode = LabelMode::common;
  // The label mode alone is not enough: with action 8 the star is drawn bare. The state is set by
  // hand because redrawWithNames would choose action 4.
  s.state.actionNumber = 8.0f;
  setUniformScale(s.state.viewTransform, 1.0f);
  redrawSky(s.state);
  EXPECT_EQ(cells(s, 8, 10, 14), "@    ");
}

TEST(RedrawSky, StoresEveryMovedPositionVisibleOrNotAndKeepsW) {
  HeadlessSession s;
  placeStar(s.state, 1, 12, 40, 0.5f, "", "x");
  // This slot is filled without placeStar, so the star count has to be raised by hand below.
  s.state.catalogue.position[2] = PositionVector{1.0f, 0.0f, -1.0f, 0.0f};  // behind the viewer
  s.state.starCount = 2.0f;
  s.state.actionNumber = 6.0f;
  setUniformScale(s.state.viewTransform, 2.0f);
  const PositionVector before = s.state.catalogue.position[1];
  redrawSky(s.state);
  // Doubling a float is exact, so these comparisons need no tolerance.
  EXPECT_EQ(s.state.catalogue.position[1].x, before.x * 2.0f);
  EXPECT_EQ(s.state.catalogue.position[1].y, before.y * 2.0f);
  EXPECT_EQ(s.state.catalogue.position[2].y, -2.0f);
  EXPECT_EQ(s.state.catalogue.position[2].w, 1.0f);
  // After two stars the counter stands one past the last slot.
  EXPECT_EQ(s.state.currentStar, 3.0f);
}

// The place a centring sets holds for its one redraw: the star there, every other star moved.
TEST(RedrawSky, PutsThePlacedStarAtItsPlaceOnceAndMovesTheOthers) {
  HeadlessSession s;
  placeStar(s.state, 1, 5, 10, 0.5f, "", "x");
  placeStar(s.state, 2, 20, 70, 1.5f, "", "y");
  s.state.actionNumber = 6.0f;
  setUniformScale(s.state.viewTransform, 2.0f);
  // Scaling alone would double x of star 2 from about 0.25 to 0.5, outside the window, so an
  // asterisk in the centre can only come from the placed position.
  s.state.placedStar = 2.0f;
  s.state.placedPosition = {0.0f, 1e8f, 0.0f};
  const PositionVector first = s.state.catalogue.position[1];
  redrawSky(s.state);
  EXPECT_EQ(s.codeAt(12, 40), '*') << s.screenText();
  EXPECT_EQ(s.state.catalogue.position[1].x, first.x * 2.0f);
  // Stored as given, without the scale of 2 applied to it.
  EXPECT_EQ(s.state.catalogue.position[2].y, 1e8f);
  EXPECT_EQ(s.state.placedStar, 0.0f);
  // The placement was used up, so the same transform now doubles the stored 1e8.
  redrawSky(s.state);
  EXPECT_EQ(s.state.catalogue.position[2].y, 2e8f);
}

TEST(RedrawSky, ClearsTheScreenAndLeavesItBlankWhenNoStarIsInView) {
  HeadlessSession s;
  s.console.moveCursor(5, 5);
  s.console.writeText("menu text");
  // With x = 0.5 the star is past the right edge at 0.32, so neither symbol nor name is drawn.
  s.state.catalogue.position[1] = PositionVector{1.0f, 0.5f, 0.5f, 0.0f};
  s.state.catalogue.magnitude[1] = 1.0f;
  s.state.starCount = 1.0f;
  s.state.actionNumber = 4.0f;
  s.state.labelMode = LabelMode::common;
  // Drawing would end in colour 7, so a remaining 6 shows that the redraw wrote nothing after
  // clearing.
  s.console.setColour(6);
  setUniformScale(s.state.viewTransform, 1.0f);
  redrawSky(s.state);
  EXPECT_EQ(s.screenText(), std::string(24, '\n'));
  EXPECT_EQ(s.console.screen().colour(), 6);
}

}  // namespace
}  // namespace noctilumen
