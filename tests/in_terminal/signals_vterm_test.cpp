// Every signal whose default ends the process hands the terminal back first and then ends the
// process by that signal; a signal ignored at the start stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;
const std::string kShellBefore = "$ noctilumen\r\n";

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// Whether a sanitizer build reports `signal` itself (and exits 1), after the terminal is back.
bool sanitizerReports(int signal) {
#ifdef NOCTILUMEN_SANITIZED
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE;
#else
  (void)signal;
  return false;
#endif
}

// How the program's parent sees it end after `signal`: a hang-up is the terminal going away.
Ending endingAfter(int signal) {
  if (signal == SIGHUP || sanitizerReports(signal)) return exited(1);
  return killedBy(signal);
}

class FatalSignal : public testing::TestWithParam<int> {};

TEST_P(FatalSignal, HandsTheTerminalBackThenEndsTheProcessByIt) {
  const int signal = GetParam();
  EmulatedTerminal terminal;
  terminal.showBefore(kShellBefore);
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.signal(signal);
  EXPECT_EQ(describe(terminal.waitForEnding()), describe(endingAfter(signal)));
  if (sanitizerReports(signal)) {
    // The report, on standard error (this terminal), follows the hand-back.
    EXPECT_TRUE(terminal.waitForText("SUMMARY: AddressSanitizer")) << terminal.dump();
  } else {
    EXPECT_EQ(terminal.row(1), "$ noctilumen") << terminal.dump();
    EXPECT_EQ(terminal.row(2), "") << terminal.dump();
    EXPECT_EQ(terminal.cursorRow(), 2);
  }
  EXPECT_FALSE(terminal.onAlternateScreen());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(sameModes(terminal.modesNow(), terminal.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1,
                                         SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
                                         SIGPOLL, SIGPWR, SIGRTMIN, SIGRTMAX, SIGSYS, SIGTRAP,
                                         SIGSTKFLT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT),
                         [](const auto& info) {
                           std::string name = sigabbrev_np(info.param) != nullptr
                                                  ? sigabbrev_np(info.param)
                                                  : "RT" + std::to_string(info.param);
                           return name;
                         });

// Started as nohup starts a program, or with SIGINT ignored: the signal does nothing, and the
// run goes on to its Quit.
TEST(IgnoredSignal, StaysIgnored) {
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    EmulatedTerminal terminal({.ignoredSignals = {signal}});
    terminal.start({kProgram});
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    terminal.signal(signal);
    // The signal, ignored, is not acted on: the next key still goes on to the introduction.
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("This program permits you to view the stars"))
        << terminal.dump();
    terminal.type("xx14\r");
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0)));
  }
}

}  // namespace
}  // namespace noctilumen::terminal
