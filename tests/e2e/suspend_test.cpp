// Ctrl+Z or SIGTSTP suspends the program as any terminal program, and a stop from outside
// followed by a continue gets the screen painted anew.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <ostream>
#include <string>

#include "screen_expectations.h"
#include "tmux_session.h"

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

}  // namespace
}  // namespace noctilumen::e2e
