// Ctrl+Z or SIGTSTP suspends the program as any terminal program, and a stop from outside
// followed by a continue gets the screen painted anew. In an interactive shell the shell's own
// lines stay through any number of suspensions, and the last words come once below them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

enum class SuspendBy { ctrlZ, signal };

const char* nameOf(SuspendBy way) { return way == SuspendBy::ctrlZ ? "ctrlZ" : "signal"; }
void PrintTo(SuspendBy way, std::ostream* out) { *out << nameOf(way); }

class Suspension : public testing::TestWithParam<SuspendBy> {};

// Twice in a row: the second stop must find the program's own handling in place again.
TEST_P(Suspension, StopsTheProgramAndItComesBackWholeInTheForegroundEachTime) {
  TmuxSession session({.jobControl = true});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);

  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    if (GetParam() == SuspendBy::ctrlZ) {
      session.sendKeys({"C-z"});
    } else {
      session.signalProgram(SIGTSTP);
    }
    ASSERT_TRUE(waitUntil([&] { return processState(pid) == 'T'; })) << session.dump();
    // The shell has the terminal as the program found it, without the program's screen.
    EXPECT_TRUE(session.waitForScreen([](const StyledScreen& s) { return !showsText(s, kTitle); }))
        << session.dump();
    session.resumeJob();
    ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  }
  // Keys are read one by one again, without echo, as before the stops.
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.typeText("xx14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

INSTANTIATE_TEST_SUITE_P(Suspend, Suspension, testing::Values(SuspendBy::ctrlZ, SuspendBy::signal),
                         [](const auto& info) { return std::string{nameOf(info.param)}; });

TEST(Suspend, ContinuedAfterAStopFromOutsideTheScreenIsPaintedAnew) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);

  session.signalProgram(SIGSTOP);
  ASSERT_TRUE(waitUntil([&] { return processState(pid) == 'T'; }));
  session.resetTerminal();
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) { return !showsText(s, kTitle); }))
      << session.dump();

  session.signalProgram(SIGCONT);
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("x");
  EXPECT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
}

int rowsWith(const std::vector<std::string>& rows, const std::string& text) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(text) != std::string::npos;
  }));
}

TEST(Suspend, InAnInteractiveShellTheShellsLinesStayAndTheWordsComeOnceBelowThem) {
  TmuxSession session({.interactiveShell = true});
  ASSERT_TRUE(waitUntil([&] { return session.screen().at(0) == "$"; })) << session.dump();
  session.typeText("echo before\r");
  ASSERT_TRUE(waitUntil([&] { return session.screen().at(1) == "before"; })) << session.dump();
  session.typeText(kProgramCommand + "\r");

  std::vector<std::string> shellRows;
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
    session.sendKeys({"C-z"});
    ASSERT_TRUE(waitUntil([&] { return rowsWith(session.screen(), "$") == time + 2; }))
        << session.dump();
    // What the shell has written stays where it stands (its prompt's row goes on with "fg").
    const std::vector<std::string> rows = session.screen();
    for (std::size_t i = 0; i < shellRows.size() && i < rows.size(); ++i) {
      EXPECT_TRUE(rows[i].starts_with(shellRows[i])) << "row " << i + 1 << "\n" << session.dump();
    }
    shellRows = rows;
    session.typeText("fg\r");
  }
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("xxx14\r");
  ASSERT_TRUE(waitUntil([&] { return rowsWith(session.screen(), "$") == 5; })) << session.dump();
  const std::vector<std::string> rows = session.screen();
  std::size_t last = 0;
  for (std::size_t i = 0; i < shellRows.size(); ++i) {
    if (shellRows[i].find_first_not_of(' ') == std::string::npos) continue;
    EXPECT_TRUE(rows[i].starts_with(shellRows[i])) << "row " << i + 1 << "\n" << session.dump();
    last = i;
  }
  // Below the shell's last line: fg's line (the job's name), the words once, the prompt.
  ASSERT_LT(last + 3, rows.size()) << session.dump();
  EXPECT_EQ(rows[last + 1], kProgramCommand) << session.dump();
  EXPECT_EQ(rows[last + 2], kFinished) << session.dump();
  EXPECT_EQ(rows[last + 3], "$") << session.dump();
  EXPECT_EQ(rowsWith(rows, kFinished), 1) << session.dump();
}

}  // namespace
}  // namespace noctilumen::e2e
