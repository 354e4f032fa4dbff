// The sky in a real terminal: the first view, commands one after another, the three searches
// and a long paste of keys, each screen compared cell by cell with what the program's model
// holds for the same keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model_comparison.h"
#include "screen_expectations.h"
#include "tmux_session.h"

namespace noctilumen::e2e {
namespace {

// Types each step's keys and waits until the terminal shows the sky the model holds after
// them; the first step only leads to the first view.
void expectSkies(TmuxSession& session, const std::vector<std::string>& steps) {
  std::string keys;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    keys += steps[i];
    session.typeText(steps[i]);
    if (i == 0) continue;
    const std::vector<TextScreen> skies = headlessSkies(keys);
    ASSERT_FALSE(skies.empty()) << "the keys \"" << keys << "\" lead to no sky";
    const TextScreen& expected = skies.back();
    const bool same = session.waitForScreen(
        [&](const StyledScreen& shown) { return differences(expected, shown).empty(); });
    ASSERT_TRUE(same) << "after \"" << steps[i] << "\":\n"
                      << differences(expected, session.styledScreen()) << session.dump();
  }
}

void quit(TmuxSession& session) {
  session.typeText("x14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST(Sky, FirstViewShowsTheTwelveStarsAroundOrion) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  expectSkies(session, {"", "xy"});
  const StyledScreen shown = session.styledScreen();
  const struct {
    int row, column;
    const char* symbol;
  } stars[] = {{20, 63, "@"}, {5, 42, "@"},  {6, 58, "*"},  {14, 52, "*"},
               {14, 50, "*"}, {22, 46, "+"}, {13, 54, "+"}, {18, 52, "+"},
               {17, 67, "+"}, {6, 76, "."},  {15, 58, "."}, {3, 53, "."}};
  for (const auto& star : stars) {
    const StyledCell cell = shown.at(star.row, star.column);
    EXPECT_EQ(cell.glyph, star.symbol) << star.row << "," << star.column;
    EXPECT_EQ(cell.blink, std::string{star.symbol} == ".") << star.row << "," << star.column;
  }
  quit(session);
}

TEST(Sky, NamesThenATurnThenARotation) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  expectSkies(session, {"", "xy", "z4\r", "z8\r10\r", "z12\r30\r", "z5\r", "z7\r.5\r"});
  quit(session);
}

TEST(Sky, EachSearchCentresItsStar) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  // Sirius by its common name, Vega by its scientific name, Betelgeuse as Orion's Alpha star;
  // a name that matches nothing first, and the question again.
  expectSkies(session, {"", "xy", "z1\rsirius\r", "z2\ralpha Lyr\r", "z3\rnowhere\rorion\r"});
  // Betelgeuse, centred: row 12, column 40, or one cell left or down for a rounding error
  // just below zero.
  const StyledScreen shown = session.styledScreen();
  int centred = 0;
  for (int row : {12, 13}) {
    for (int column : {39, 40}) centred += shown.at(row, column).glyph == "@";
  }
  EXPECT_EQ(centred, 1) << session.dump();
  quit(session);
}

TEST(Sky, ALongPasteOfKeysIsTakenInOrderWithNothingLost) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  // Forty small turns in one paste: a key lost anywhere would change the view at the end.
  std::string paste = "xy";
  for (int i = 0; i < 40; ++i) paste += (i % 3 == 0 ? "z9\r2.5\r" : "z10\r1\r");
  paste += "z4\r";
  expectSkies(session, {"", paste});
  quit(session);
}

}  // namespace
}  // namespace noctilumen::e2e
