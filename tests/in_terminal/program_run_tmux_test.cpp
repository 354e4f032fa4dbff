// The program from its title screen to Quit, run in a real terminal.
#include <gtest/gtest.h>

#include <optional>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

// Row and column count from one, as StyledScreen::at takes them.
struct Position {
  int row;
  int column;
};

// Scans the 25 by 80 screen row by row, so the cells come out in reading order and the first is
// the topmost, then leftmost.
std::vector<Position> blinkingCells(const StyledScreen& screen) {
  std::vector<Position> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (screen.at(row, column).blink) cells.push_back({row, column});
    }
  }
  return cells;
}

// The whole row must match, not just its start: a stray character left behind the question fails
// it.
bool rowReads(const StyledScreen& screen, int row, const std::string& text) {
  return screen.rowText(row) == text;
}

// Each key is sent only once the screen before it has been seen; otherwise the next screen could
// replace it before its cells are read.
TEST(ProgramRun, ShowsTitleIntroductionSkyAndMenuThenQuitsHandingTheTerminalBack) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const StyledScreen title = session.styledScreen();
  EXPECT_EQ(title.at(1, 2).glyph, "═");
  EXPECT_EQ(title.at(2, 1).glyph, "║");
  // The title's own box has its corner one row above the text and its side two columns to the
  // left, which leaves one column between side and text.
  EXPECT_EQ(title.at(kTitleRow - 1, kTitleColumn - 2).glyph, "┌");
  EXPECT_EQ(title.at(kTitleRow, kTitleColumn - 2).glyph, "│");
  EXPECT_EQ(title.at(1, 1).foreground, 5) << "frames are magenta";
  EXPECT_TRUE(blinkingCells(title).empty());

  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  const StyledScreen introduction = session.styledScreen();
  const std::vector<Position> blinking = blinkingCells(introduction);
  // This must stop the test on failure, since front() on an empty vector is undefined.
  ASSERT_EQ(blinking.size(), 1u) << "only the legend's symbol for the faint stars blinks";
  const Position symbol = blinking.front();
  EXPECT_GE(symbol.row, 17);
  EXPECT_LE(symbol.row, 20);
  EXPECT_EQ(introduction.at(symbol.row, symbol.column).glyph, ".");
  // A missing label makes find return npos, which no column plus two can equal, so this also
  // checks that the label is there.
  EXPECT_EQ(introduction.rowText(symbol.row).find(kLegendOther),
            static_cast<std::size_t>(symbol.column + 2));

  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsSky)) << session.dump();
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();

  // A typed character outside ASCII is echoed as its own glyph, and Backspace takes it away.
  session.typeText("é");
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return rowReads(s, 19, kActionQuestion + " é");
  })) << session.dump();
  session.sendKeys({"BSpace"});
  // The character is more than one byte in UTF-8; a Backspace that took only one would leave a
  // remnant and the row would not match.
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return rowReads(s, 19, kActionQuestion);
  })) << session.dump();
  // Function and cursor keys arrive whole: none of their bytes lands in the line.
  session.sendKeys({"1", "F1", "Left", "Home", "4"});
  // Had Left or Home moved the place of entry, the 4 would land before the 1 and the row would
  // read 41.
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return rowReads(s, 19, kActionQuestion + " 14");
  })) << session.dump();
  session.sendKeys({"Enter"});

  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(lastWordsProblem(session.screen(), kFinished), "") << session.dump();
  // Two empty readings would compare equal, so the comparison below proves something only if modes
  // were read.
  EXPECT_FALSE(session.modesBefore().empty());
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST(ProgramRun, KeysTypedAheadOfThePromptsAreKept) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  // Three prompts and the menu's answer, typed before the program has shown the next screen.
  session.typeText("abc14\r");
  // No screen is awaited in between: a lost key would leave the program waiting for input instead
  // of exiting with 0.
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0)) << session.dump();
  EXPECT_EQ(lastWordsProblem(session.screen(), kFinished), "") << session.dump();
}

TEST(ProgramRun, WithoutUnicodeTheFramesAreDrawnInLineCharacters) {
  TmuxSession session({.locale = "C"});
  ASSERT_TRUE(session.waitForRow(kTitleRow, kTitle, kTitleColumn)) << session.dump();
  const StyledScreen title = session.styledScreen();
  EXPECT_EQ(title.at(1, 1).glyph, "┌");
  // With Unicode this same cell holds the double line, so the single one tells the two drawings
  // apart.
  EXPECT_EQ(title.at(1, 2).glyph, "─");
  EXPECT_EQ(title.at(2, 1).glyph, "│");
  // The frame closes on row 24, which leaves row 25 for the prompt.
  EXPECT_EQ(title.at(24, 79).glyph, "┘");
  EXPECT_EQ(title.textAt(25, 1, static_cast<int>(kPrompt.size())), kPrompt);
}

}  // namespace
}  // namespace noctilumen::e2e
