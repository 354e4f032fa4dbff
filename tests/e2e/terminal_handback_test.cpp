// However the run ends, the terminal is handed back in the modes it had and the program ends as
// its parent expects: after a signal from outside (death by that signal), after a crash, after
// Ctrl+C at a line, and when the terminal closes under the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <ostream>

#include "screen_expectations.h"
#include "tmux_session.h"

namespace noctilumen::e2e {
namespace {

struct SignalEnding {
  const char* name;
  int signal;
  Ending ending;  // as the program's parent sees it
};

void PrintTo(const SignalEnding& ending, std::ostream* out) { *out << ending.name; }

class EndedBySignal : public testing::TestWithParam<SignalEnding> {};

TEST_P(EndedBySignal, WhileWaitingAtAPromptHandsTheTerminalBack) {
  const SignalEnding& ending = GetParam();
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.signalProgram(ending.signal);
  EXPECT_EQ(session.waitForEnding(), ending.ending);
  EXPECT_FALSE(session.modesBefore().empty());
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  // The program's screen went away with the alternate screen.
  EXPECT_FALSE(showsText(session.styledScreen(), kTitle)) << session.dump();
}

TEST_P(EndedBySignal, WhileALineIsHalfTypedHandsTheTerminalBack) {
  const SignalEnding& ending = GetParam();
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("xxx1");
  ASSERT_TRUE(session.waitForRow(19, kActionQuestion + " 1")) << session.dump();
  session.signalProgram(ending.signal);
  EXPECT_EQ(session.waitForEnding(), ending.ending);
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  EXPECT_FALSE(showsText(session.styledScreen(), kMenuStart)) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    testing::Values(SignalEnding{"terminate", SIGTERM, Ending::killedBy(SIGTERM)},
                    SignalEnding{"interrupt", SIGINT, Ending::killedBy(SIGINT)},
                    SignalEnding{"quit", SIGQUIT, Ending::killedBy(SIGQUIT)},
                    SignalEnding{"hangUp", SIGHUP, Ending::exited(1)},
                    SignalEnding{"crash", SIGSEGV, Ending::killedBy(SIGSEGV)},
                    SignalEnding{"abort", SIGABRT, Ending::killedBy(SIGABRT)}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST(TerminalHandback, CtrlCAtTheMenuBreaksAndLeavesBreakShownOnce) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("xxx");
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
  session.sendKeys({"C-c"});
  EXPECT_EQ(session.waitForEnding(), Ending::exited(130));
  EXPECT_EQ(lastWordsProblem(session.screen(), "*Break*"), "") << session.dump();
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST(TerminalHandback, TerminalClosingUnderTheProgramEndsItAtOnce) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  session.closeTerminal();
  // A program that kept reading a terminal that is gone would spin here instead of ending.
  EXPECT_EQ(session.waitForEnding(std::chrono::seconds(5)), Ending::exited(1));
  EXPECT_TRUE(waitUntil([&] { return processState(pid) == 0; }, std::chrono::seconds(3)));
}

}  // namespace
}  // namespace noctilumen::e2e
