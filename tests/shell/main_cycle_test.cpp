// The whole run through the headless face: start-up, prompts, the cycle and its ends.
#include "shell/main_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless_face.h"
#include "console/keys.h"
#include "support/screen_rows.h"

namespace noctilumen {
namespace {

// Keeps a copy of the screen each time the program waits for a key.
struct RecordingFace : HeadlessFace {
  explicit RecordingFace(std::string_view keys) : HeadlessFace(keys) {
    onWait = [this](const TextScreen& screen) { waits.push_back(screen); };
  }
  std::vector<TextScreen> waits;
};

using testing::trimmedRow;

int nonBlankCells(const TextScreen& screen, int firstRow, int lastRow) {
  int count = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      count += screen.cell(row, column).code != kBlank;
    }
  }
  return count;
}

TEST(Run, TitleIntroductionFirstViewMenuAndQuit) {
  RecordingFace face{"  " + keys::extended(keys::kF1) + "14\r"};
  const RunOutcome outcome = runProgram(face);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.signal, 0);
  ASSERT_GE(face.waits.size(), 4u);

  const TextScreen& title = face.waits[0];
  EXPECT_EQ(trimmedRow(title, 4).substr(29, 21), "Noctilumen ON DISPLAY");
  EXPECT_EQ(trimmedRow(title, 25), "Press any key to continue");
  EXPECT_EQ(title.cell(24, 1).code, 200);  // the prompt on row 25 scrolled nothing

  const TextScreen& introduction = face.waits[1];
  EXPECT_EQ(trimmedRow(introduction, 10).substr(0, 12), "This program");
  EXPECT_EQ(trimmedRow(introduction, 24), "Press any key to continue");
  EXPECT_EQ(trimmedRow(introduction, 25), "");

  const TextScreen& firstView = face.waits[2];
  EXPECT_EQ(trimmedRow(firstView, 24), "Press any key to continue");
  EXPECT_EQ(nonBlankCells(firstView, 1, 23), 12);  // the twelve stars around Orion
  EXPECT_EQ(firstView.cell(5, 42).code, '@');      // Betelgeuse

  const TextScreen& menu = face.waits[3];
  EXPECT_EQ(trimmedRow(menu, 1), "The following actions are available:");
  EXPECT_EQ(trimmedRow(menu, 18), "What action would you like to take?");

  EXPECT_TRUE(face.wasClosed());
  EXPECT_EQ(face.lastWords(), "Program finished.");
  EXPECT_EQ(face.pendingKeys(), 0u);
}

TEST(Run, QuitLeavesOnlyTheClosingWordsOnRow18) {
  HeadlessFace face{"   14\r"};
  Console console(face);
  auto state = std::make_unique<ProgramState>(console);
  startUp(*state);
  mainCycle(*state);
  const TextScreen& screen = console.screen();
  EXPECT_EQ(trimmedRow(screen, 18), "Program finished.");
  EXPECT_EQ(nonBlankCells(screen, 1, 25), 16);  // "Program finished." alone
  EXPECT_EQ(screen.cursorRow(), 20);            // the end step's line break and the console's own
}

TEST(Run, ACommandEndsOnTheRedrawnSkyWithThePrompt) {
  RecordingFace face{"   4\r 14\r"};
  EXPECT_EQ(runProgram(face).exitStatus, 0);
  bool sawLabelledSky = false;
  for (const TextScreen& screen : face.waits) {
    if (trimmedRow(screen, 24) == "Press any key to continue" && screen.cell(5, 43).code == 'B') {
      sawLabelledSky = true;  // "Betelgeuse" beside its star
    }
  }
  EXPECT_TRUE(sawLabelledSky);
}

// How a run ends, by the keys typed from the title screen on: the exit status and the last
// words left on the screen.
TEST(Run, EndsWithItsStatusAndLastWords) {
  const struct {
    const char* what;
    std::string keys;
    int exitStatus;
    const char* lastWords;
  } cases[] = {
      {"Ctrl+C at the menu's question breaks, its words kept", "   1\x03", 130, "*Break*"},
      {"Ctrl+C at a prompt is an ordinary key",
       "\x03\x03\x03"
       "14\r",
       0, "Program finished."},
      {"the end of the input, at the introduction", " ", 1, ""},
  };
  for (const auto& c : cases) {
    HeadlessFace face{c.keys};
    const RunOutcome outcome = runProgram(face);
    EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.what;
    EXPECT_EQ(outcome.signal, 0) << c.what;
    EXPECT_TRUE(face.wasClosed()) << c.what;
    EXPECT_EQ(face.lastWords(), c.lastWords) << c.what;
  }
}

}  // namespace
}  // namespace noctilumen
