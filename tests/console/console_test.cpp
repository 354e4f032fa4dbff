// The console's line editor, number and line reading, keys and closing, through the
// headless face.
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "support/headless_console.h"

namespace noctilumen {
namespace {

using testing::HeadlessConsole;

TEST(ReadNumber, ShowsPromptAndTypingThenMovesToTheNextRow) {
  HeadlessConsole s{"4.5\r"};
  s.console.moveCursor(19, 1);
  EXPECT_EQ(s.console.readNumber("Enter a number between 1 and 14."), 4.5f);
  EXPECT_EQ(s.row(19), "Enter a number between 1 and 14.? 4.5");
  EXPECT_EQ(s.console.screen().cursorRow(), 20);
  EXPECT_EQ(s.console.screen().cursorColumn(), 1);
  EXPECT_FALSE(s.console.screen().cursorVisible());
}

TEST(ReadNumber, BadEntryOnRow23ScrollsAndAsksAgainOnRow24) {
  HeadlessConsole s{"12abc\r7\r"};
  s.console.moveCursor(1, 1);
  s.console.writeText("first row");
  s.console.moveCursor(23, 1);
  EXPECT_EQ(s.console.readNumber("How many degrees up"), 7.0f);
  EXPECT_EQ(s.rows(21, 24),
            "How many degrees up? 12abc\n"
            "?Redo from start\n"
            "How many degrees up? 7\n");
  EXPECT_EQ(s.row(1), "");  // scrolled away
  EXPECT_EQ(s.console.screen().cursorRow(), 24);
}

TEST(ReadNumber, OverflowIsReportedBeforeTheRedo) {
  HeadlessConsole s{"1e39\r-3\r"};
  EXPECT_EQ(s.console.readNumber("N"), -3.0f);
  EXPECT_EQ(s.rows(1, 4), "N? 1e39\nOverflow\n?Redo from start\nN? -3");
}

TEST(ReadNumber, EmptyLineIsZero) {
  HeadlessConsole s{"\r"};
  EXPECT_EQ(s.console.readNumber("N"), 0.0f);
  EXPECT_EQ(s.row(1), "N?");
}

TEST(LineEditor, BackspaceStepsBackAcrossAWrappedRow) {
  // "N? " takes 3 columns, so the 78th typed character lands in column 1 of row 2.
  HeadlessConsole s{std::string(78, 'a') + "\x08\x08" + "b\r"};
  EXPECT_EQ(s.console.readLine("N"), std::string(76, 'a') + "b");
  EXPECT_EQ(s.row(1), "N? " + std::string(76, 'a') + "b");
  EXPECT_EQ(s.row(2), "");
}

TEST(LineEditor, The256thCharacterIsRefusedWithABeep) {
  HeadlessConsole s{std::string(256, 'a') + "\r"};
  EXPECT_EQ(s.console.readLine("T"), std::string(255, 'a'));
  EXPECT_EQ(s.face.beeps(), 1);
}

TEST(LineEditor, TypingPastColumn80ContinuesOnTheNextRowAndScrolls) {
  HeadlessConsole s{std::string(90, 'x') + "\r"};
  s.console.moveCursor(24, 1);
  EXPECT_EQ(s.console.readLine("T"), std::string(90, 'x'));
  EXPECT_EQ(s.row(22), "T? " + std::string(77, 'x'));
  EXPECT_EQ(s.row(23), std::string(13, 'x'));
  EXPECT_EQ(s.row(24), "");
}

TEST(LineEditor, CtrlCWritesBreakOnANewRowAndEndsTheRun) {
  HeadlessConsole s{"12\x03"};
  s.console.moveCursor(19, 1);
  EXPECT_THROW(s.console.readNumber("N"), BreakRequested);
  EXPECT_EQ(s.row(19), "N? 12");
  EXPECT_EQ(s.row(20), "*Break*");
  s.console.closeConsole();
  EXPECT_EQ(s.face.lastWords(), "*Break*");
}

TEST(ReadLine, CommaOutsideQuotesAsksAgain) {
  HeadlessConsole s{"a,b\r\"a,b\"\r"};
  EXPECT_EQ(s.console.readLine("T"), "a,b");
  EXPECT_EQ(s.rows(1, 3), "T? a,b\n?Redo from start\nT? \"a,b\"");
}

// What the editing keys leave on the prompt's row and in the line handed over: blanks at either
// end are dropped from the line, not from the row, and letter case is kept.
TEST(LineEditor, EditingKeysChangeTheRowAndTheLineAlike) {
  const struct {
    const char* what;
    std::string keys;
    const char* line;
    const char* row;
  } cases[] = {
      {"backspace removes the character before the cursor", "12\b3\r", "13", "T? 13"},
      {"backspace on an empty line leaves the prompt", "\b\b5\r", "5", "T? 5"},
      {"escape erases the whole entry", "Sirius\x1bVega\r", "Vega", "T? Vega"},
      {"extended keys do not edit",
       keys::extended(keys::kLeft) + "Ve" + keys::extended(keys::kF1) + "ga\r", "Vega", "T? Vega"},
      {"blanks at either end", "  sIRius  \r", "sIRius", "T?   sIRius"},
  };
  for (const auto& c : cases) {
    HeadlessConsole s{c.keys};
    EXPECT_EQ(s.console.readLine("T"), c.line) << c.what;
    EXPECT_EQ(s.row(1), c.row) << c.what;
  }
}

TEST(Keys, PollKeyReturnsAtOnceWithoutAKey) {
  HeadlessConsole s;
  EXPECT_EQ(s.console.pollKey(), "");
}

TEST(Keys, TypeAheadIsDeliveredOldestFirst) {
  HeadlessConsole s{"a"};
  s.face.typeKeys(keys::extended(keys::kF1 + 9) + "b");
  EXPECT_EQ(s.console.waitForKey(), "a");
  EXPECT_EQ(s.console.pollKey(), keys::extended(68));
  EXPECT_EQ(s.console.waitForKey(), "b");
  EXPECT_THROW(s.console.waitForKey(), InputEnded);
}

TEST(CloseConsole, TakesALineBreakAndKeepsTheLastLine) {
  HeadlessConsole s;
  s.console.moveCursor(18, 1);
  s.console.writeLine("Program finished.");
  s.console.closeConsole();
  EXPECT_TRUE(s.face.wasClosed());
  EXPECT_EQ(s.face.lastWords(), "Program finished.");
  EXPECT_EQ(s.console.screen().cursorRow(), 20);
}

TEST(CloseConsole, NothingOnTheScreenMeansNoLastWords) {
  HeadlessConsole s;
  s.console.closeConsole();
  EXPECT_EQ(s.face.lastWords(), "");
  EXPECT_EQ(s.console.screen().cursorRow(), 2);
}

TEST(ReleaseConsole, HandsBackWithoutLastWordsAndOnlyOnce) {
  HeadlessConsole s;
  s.console.releaseConsole();
  s.console.releaseConsole();
  s.console.closeConsole();
  EXPECT_TRUE(s.face.wasClosed());
  EXPECT_EQ(s.face.lastWords(), "");
}

}  // namespace
}  // namespace noctilumen
