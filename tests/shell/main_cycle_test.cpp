// The whole run through the headless face: start-up, prompts, the cycle and its ends.
#include "shell/main_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless_face.h"
#include "console/keys.h"

namespace noctilumen {
namespace {

// Keeps a copy of the screen each time the program waits for a key.
struct RecordingFace : HeadlessFace {
  explicit RecordingFace(std::string_view keys) : HeadlessFace(keys) {
    onWait = [this](const TextScreen& screen) { waits.push_back(screen); };
  }
  std::vector<TextScreen> waits;
};

std::string trimmed(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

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
  EXPECT_EQ(trimmed(title, 4).substr(29, 21), "Noctilumen ON DISPLAY");
  EXPECT_EQ(trimmed(title, 25), "Press any key to continue");
  EXPECT_EQ(title.cell(24, 1).code, 200);  // the prompt on row 25 scrolled nothing

  const TextScreen& introduction = face.waits[1];
  EXPECT_EQ(trimmed(introduction, 10).substr(0, 12), "This program");
  EXPECT_EQ(trimmed(introduction, 24), "Press any key to continue");
  EXPECT_EQ(trimmed(introduction, 25), "");

  const TextScreen& firstView = face.waits[2];
  EXPECT_EQ(trimmed(firstView, 24), "Press any key to continue");
  EXPECT_EQ(nonBlankCells(firstView, 1, 23), 12);  // the twelve stars around Orion
  EXPECT_EQ(firstView.cell(5, 42).code, '@');      // Betelgeuse

  const TextScreen& menu = face.waits[3];
  EXPECT_EQ(trimmed(menu, 1), "The following actions are available:");
  EXPECT_EQ(trimmed(menu, 18), "What action would you like to take?");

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
  EXPECT_EQ(trimmed(screen, 18), "Program finished.");
  EXPECT_EQ(nonBlankCells(screen, 1, 25), 16);  // "Program finished." alone
  EXPECT_EQ(screen.cursorRow(), 20);            // the end step's line break and the console's own
}

TEST(Run, ACommandEndsOnTheRedrawnSkyWithThePrompt) {
  RecordingFace face{"   4\r 14\r"};
  EXPECT_EQ(runProgram(face).exitStatus, 0);
  bool sawLabelledSky = false;
  for (const TextScreen& screen : face.waits) {
    if (trimmed(screen, 24) == "Press any key to continue" && screen.cell(5, 43).code == 'B') {
      sawLabelledSky = true;  // "Betelgeuse" beside its star
    }
  }
  EXPECT_TRUE(sawLabelledSky);
}

TEST(Run, CtrlCAtTheMenuBreaksWithItsWordsKept) {
  HeadlessFace face{"   1\x03"};
  const RunOutcome outcome = runProgram(face);
  EXPECT_EQ(outcome.exitStatus, 130);
  EXPECT_EQ(face.lastWords(), "*Break*");
}

TEST(Run, CtrlCAtAPromptIsAnOrdinaryKey) {
  HeadlessFace face{
      "\x03\x03\x03"
      "14\r"};
  EXPECT_EQ(runProgram(face).exitStatus, 0);
}

TEST(Run, EndOfInputEndsTheRunWithStatus1AndNoLastWords) {
  HeadlessFace face{" "};
  const RunOutcome outcome = runProgram(face);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_TRUE(face.wasClosed());
  EXPECT_EQ(face.lastWords(), "");
}

}  // namespace
}  // namespace noctilumen
