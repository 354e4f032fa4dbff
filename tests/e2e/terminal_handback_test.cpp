// However the run ends, the terminal is handed back in the modes it had: after a signal from
// outside, after a crash, after Ctrl+C at a line, and when the terminal closes under the program.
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
  int exitStatus;  // as the shell reports it: 128 and the signal for a death by that signal
};

void PrintTo(const SignalEnding& ending, std::ostream* out) { *out << ending.name; }

class EndedBySignal : public testing::TestWithParam<SignalEnding> {};

TEST_P(EndedBySignal, WhileWaitingAtAPromptHandsTheTerminalBack) {
  const SignalEnding& ending = GetParam();
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.signalProgram(ending.signal);
  EXPECT_EQ(session.waitForExitStatus(), std::optional<int>{ending.exitStatus});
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
  EXPECT_EQ(session.waitForExitStatus(), std::optional<int>{ending.exitStatus});
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  EXPECT_FALSE(showsText(session.styledScreen(), kMenuStart)) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(SignalEnding{"terminate", SIGTERM, 128 + SIGTERM},
                                         SignalEnding{"interrupt", SIGINT, 128 + SIGINT},
                                         SignalEnding{"hangUp", SIGHUP, 1},
                                         SignalEnding{"crash", SIGSEGV, 128 + SIGSEGV},
                                         SignalEnding{"abort", SIGABRT, 128 + SIGABRT}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(TerminalHandback, CtrlCAtTheMenuBreaksAndLeavesBreakShown) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("xxx");
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
  session.sendKeys({"C-c"});
  EXPECT_EQ(session.waitForExitStatus(), std::optional<int>{130});
  EXPECT_TRUE(session.waitForText("*Break*")) << session.dump();
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST(TerminalHandback, TerminalClosingUnderTheProgramEndsItAtOnce) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  session.closeTerminal();
  // A program that kept reading a terminal that is gone would spin here instead of ending.
  EXPECT_EQ(session.waitForExitStatus(std::chrono::seconds(5)), std::optional<int>{1});
  EXPECT_TRUE(waitUntil([&] { return processState(pid) == 0; }, std::chrono::seconds(3)));
}

}  // namespace
}  // namespace noctilumen::e2e
