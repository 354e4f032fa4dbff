// The ending decided once: the signals that come while the terminal is handed back are held,
// none is lost, and a hang-up cannot turn an ending already decided into another. Each case
// runs in a child process of its own, whose end its parent reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/terminal/terminal_signals.h"
#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

struct EndingCase {
  const char* name;
  int runSignal;            // the signal the run itself ended by; 0 for an exit
  int runStatus;            // its exit status otherwise
  std::vector<int> during;  // sent while the terminal is handed back
  std::vector<int> late;    // sent once the handlers found at the start are back
  Ending expected;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// What main does once the face is gone, after the hand-back began and `during` came.
[[noreturn]] void endLikeTheProgram(const EndingCase& c) {
  installSignalHandlers();
  holdEndingSignals();
  for (int signal : c.during) kill(getpid(), signal);
  restoreSignalHandlers();
  for (int signal : c.late) kill(getpid(), signal);
  if (const int signal = signalEndingTheProcess(c.runSignal)) dieOf(signal);
  _exit(c.runStatus);
}

Ending endingOf(const EndingCase& c) {
  const pid_t child = fork();
  if (child == 0) endLikeTheProgram(c);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : exited(WEXITSTATUS(status));
}

class EndingDecision : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingDecision, IsTakenOnceAndLosesNoSignal) {
  EXPECT_EQ(describe(endingOf(GetParam())), describe(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingDecision,
    testing::Values(
        EndingCase{"quitAlone", 0, 0, {}, {}, exited(0)},
        // The window closing sends SIGHUP more than once: the hang-up stays an exit with 1.
        EndingCase{"hangUpTwice", 0, 1, {SIGHUP}, {SIGHUP}, exited(1)},
        EndingCase{"hangUpAfterQuit", 0, 0, {}, {SIGHUP}, exited(0)},
        // A termination asked for while the program was ending is not lost.
        EndingCase{"terminatedWhileQuitting", 0, 0, {SIGTERM}, {}, killedBy(SIGTERM)},
        EndingCase{"terminatedLateWhileQuitting", 0, 0, {}, {SIGTERM}, killedBy(SIGTERM)},
        EndingCase{"interruptedWhileHangingUp", 0, 1, {SIGHUP}, {SIGINT}, killedBy(SIGINT)},
        // The run's own signal decided the ending: one that comes later does not change it.
        EndingCase{"terminatedThenQuitSignal",
                   SIGTERM,
                   128 + SIGTERM,
                   {SIGQUIT},
                   {SIGQUIT},
                   killedBy(SIGTERM)}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::terminal
