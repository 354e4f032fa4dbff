// Windows of other sizes: 80 by 24 shows 24 rows of the screen; a smaller one gets a request to
// enlarge it and refuses the keys typed meanwhile (Ctrl+C there: terminal_handback_test); and
// after any resize the whole screen is drawn anew, every cell as the program's model holds it,
// with the alternate screen or without it (tmux then reflows the lines on the resize).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/last_screen.h"
#include "support/screen_comparison.h"
#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

// Waits until the terminal's rows from 1 on show the model's rows from `firstModelRow` on.
void expectRows(const TmuxSession& session, const std::string& keys, int firstModelRow, int rows) {
  const TextScreen model = testing::lastScreenAfter(keys);
  const bool same = session.waitForScreen([&](const StyledScreen& shown) {
    return differences(model, shown, firstModelRow, rows).empty();
  });
  EXPECT_TRUE(same) << "after \"" << keys << "\":\n"
                    << differences(model, session.styledScreen(), firstModelRow, rows)
                    << session.dump();
}

TEST(WindowSize, At80By24TheTitleHidesItsTopRowAndTheOtherScreensTheirBottomRow) {
  TmuxSession session({.width = 80, .height = 24});
  // The title's prompt stands on row 25: rows 2 to 25 are shown.
  expectRows(session, "", 2, 24);
  const StyledScreen title = session.styledScreen();
  EXPECT_EQ(title.textAt(24, 1, static_cast<int>(kPrompt.size())), kPrompt);
  EXPECT_EQ(title.at(23, 1).glyph, "╚");
  // Every other screen leaves row 25 blank: rows 1 to 24 are shown.
  std::string keys;
  for (const std::string step : {"x", "x", "x", "abc\r0\r", "4\r", "x", "9\r12"}) {
    keys += step;
    session.typeText(step);
    expectRows(session, keys, 1, 24);
  }
  session.typeText("\r");
  session.typeText("x14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(lastWordsProblem(session.screen(), kFinished), "") << session.dump();
}

TEST(WindowSize, StartedTooSmallTheScreenAppearsWholeOnceEnlarged) {
  TmuxSession session({.width = 60, .height = 20});
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 60, 20);
  })) << session.dump();
  session.resize(80, 25);
  expectRows(session, "", 1, 25);
}

TEST(WindowSize, KeysTypedWhileTheScreenCannotBeSeenAreNeverActedOn) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();

  session.resize(79, 25);
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 79, 25);
  })) << session.dump();
  session.typeText("xyz14\r");
  session.sendKeys({"F1", "Escape"});
  session.resize(80, 23);
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 80, 23);
  })) << session.dump();
  session.typeText("q");
  session.resize(100, 30);
  // Still the introduction, whole: none of those keys answered its prompt.
  expectRows(session, "x", 1, 25);
  session.typeText("x");
  expectRows(session, "xx", 1, 25);
}

// Each screen shrunk and grown again: whatever the terminal kept or reflowed of it meanwhile,
// the program draws every cell anew.
struct ResizeCase {
  const char* name;
  const char* keys;
  bool alternateScreen = true;
};
void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class ResizedAt : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizedAt, TheWholeScreenComesBackAsTheModelHoldsIt) {
  const std::string keys = GetParam().keys;
  TmuxSession session({.alternateScreen = GetParam().alternateScreen});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText(keys);
  expectRows(session, keys, 1, 25);
  session.resize(60, 20);
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 60, 20);
  })) << session.dump();
  session.resize(80, 25);
  expectRows(session, keys, 1, 25);
  // The terminal forgets the whole screen behind the program's back; the next resize brings
  // every cell back, not only those the program believes changed.
  session.resetTerminal();
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return s.rowText(1).find_first_not_of(' ') == std::string::npos;
  })) << session.dump();
  session.resize(120, 40);
  expectRows(session, keys, 1, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ResizedAt,
    ::testing::Values(ResizeCase{"title", ""}, ResizeCase{"introduction", "x"},
                      ResizeCase{"skyWithNames", "xxx5\r"},
                      ResizeCase{"menuAfterWrongEntries", "xxx0\rabc\r15\r99\r-1\r"},
                      ResizeCase{"halfTypedQuestion", "xxx3\rnowhere\rori"},
                      ResizeCase{"menuWithoutAlternateScreen", "xxx", false},
                      ResizeCase{"skyWithoutAlternateScreen", "xx", false},
                      ResizeCase{"halfTypedQuestionWithoutAlternateScreen", "xxx3\rori", false}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::e2e
