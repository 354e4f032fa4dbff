// The screen model's writing, wrapping and scrolling.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_rows.h"

namespace noctilumen {
namespace {

using testing::trimmedRow;

// Cursor, text and colour are all changed first, so a clear that left any of them behind, or
// blanked in the default colour, would fail.
TEST(TextScreen, ClearBlanksEveryCellInTheCurrentColourAndHomesTheCursor) {
  TextScreen screen;
  screen.moveCursor(5, 5);
  screen.writeText("stars");
  screen.setColour(23);
  screen.clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(screen.cell(row, column), (Cell{kBlank, 23}));
    }
  }
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

struct WriteCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int row;
  int column;
  std::string text;
  bool lineBreakAfter;
  // The expected landing cell is not checked when the text is empty.
  int expectedRow;  // where the text's first character lands
  int expectedColumn;
  int cursorRow;  // the cursor afterwards
  int cursorColumn;
};

class WritingText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritingText, PlacesTheTextAndTheCursor) {
  const WriteCase& c = GetParam();
  TextScreen screen;
  screen.moveCursor(c.row, c.column);
  if (c.lineBreakAfter) {
    screen.writeLine(c.text);
  } else {
    screen.writeText(c.text);
  }
  // Calling front() on an empty string is undefined, hence the guard.
  if (!c.text.empty()) {
    EXPECT_EQ(screen.cell(c.expectedRow, c.expectedColumn).code,
              static_cast<std::uint8_t>(c.text.front()));
  }
  EXPECT_EQ(screen.cursorRow(), c.cursorRow);
  EXPECT_EQ(screen.cursorColumn(), c.cursorColumn);
}

// A text that would pass column 80 moves whole to the next row: "abc" at column 79 needs column
// 81, so it starts row 11. One of 85 characters fits no row, so it runs on, 80 cells and then 5.
// Filling column 80 wraps at once, so a line ending there gets a second break: row 10 to 11, then
// to 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, WritingText,
    ::testing::Values(
        WriteCase{"TwentyFiveOnRow25DoesNotScroll", 25, 1, std::string(25, 'P'), false, 25, 1, 25,
                  26},
        WriteCase{"ThreeAtColumn79BreakFirst", 10, 79, "abc", false, 11, 1, 11, 4},
        WriteCase{"TwoAtColumn79FitAndWrap", 10, 79, "ab", false, 10, 79, 11, 1},
        WriteCase{"EndingInColumn80LeavesAnEmptyRow", 10, 71, "0123456789", true, 10, 71, 12, 1},
        WriteCase{"EmptyTextDoesNothing", 7, 9, "", false, 7, 9, 7, 9},
        WriteCase{"EmptyLineIsALineBreak", 7, 9, "", true, 7, 9, 8, 1},
        WriteCase{"TooLongFromColumn1Continues", 3, 1, std::string(85, 'x'), false, 3, 1, 4, 6},
        WriteCase{"CharacterAtRow23Column80", 23, 80, "z", false, 23, 80, 24, 1},
        WriteCase{"LineOnRow25EndsOnRow24", 25, 1, "last", true, 25, 1, 24, 1}),
    [](const auto& info) { return std::string{info.param.name}; });

// Only rows 1 to 24 scroll. Row 25 is filled as well, to show that neither writing there nor the
// later scroll moves it.
TEST(TextScreen, LineBreakOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
  TextScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.moveCursor(row, 1);
    screen.writeText("row " + std::to_string(row));
  }
  screen.moveCursor(24, 10);
  screen.lineBreak();
  EXPECT_EQ(trimmedRow(screen, 1), "row 2");
  EXPECT_EQ(trimmedRow(screen, 23), "row 24");
  EXPECT_EQ(trimmedRow(screen, 24), "");
  EXPECT_EQ(trimmedRow(screen, 25), "row 25");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// The wrap after column 80 scrolls at once, not at the next character, so the "!" written on row
// 24 is already on row 23 and "top" has gone.
TEST(TextScreen, CharacterAtRow24Column80ScrollsAndStaysOnRow24) {
  TextScreen screen;
  screen.moveCursor(1, 1);
  screen.writeText("top");
  screen.moveCursor(24, 80);
  screen.writeText("!");
  EXPECT_EQ(trimmedRow(screen, 1), "");
  EXPECT_EQ(screen.cell(23, 80).code, '!');
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, ScrolledInRowTakesTheCurrentColour) {
  TextScreen screen;
  screen.setColour(5);
  screen.moveCursor(24, 1);
  screen.lineBreak();
  EXPECT_EQ(screen.cell(24, 40).colour, 5);
  // Row 25 takes no part in the scroll, so it still has the colour the screen started with.
  EXPECT_EQ(screen.cell(25, 40).colour, kDefaultColour);
}

// A colour change applies to later writes and does not repaint cells already written.
TEST(TextScreen, CellsKeepTheColourTheyWereWrittenIn) {
  TextScreen screen;
  screen.setColour(2);
  screen.writeText("g");
  screen.setColour(23);
  screen.writeText(".");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'g', 2}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'.', 23}));
}

// Rows and columns count from 1, so 0 is out of range just as row 26 and column 81 are.
TEST(TextScreenDeathTest, OutOfRangeCallsAbort) {
  TextScreen screen;
  EXPECT_DEATH(screen.moveCursor(26, 1), "");
  EXPECT_DEATH(screen.moveCursor(1, 81), "");
  EXPECT_DEATH(screen.setColour(32), "");
  EXPECT_DEATH(screen.cell(0, 1), "");
}

}  // namespace
}  // namespace noctilumen
