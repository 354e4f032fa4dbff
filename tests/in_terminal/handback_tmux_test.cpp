// However the run ends, the terminal is handed back in the modes it had, with the shell's own
// lines shown again, and the program ends as its parent expects: after every signal whose
// default ends a process (death by that signal), after a crash (also after a suspension and
// fg), after Ctrl+C at a line with the screen shown or the window too small, and when the
// terminal closes under the program. A hang-up ignored at the start (nohup) stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

// Where the program is when the signal comes: waiting at the title's prompt, or in a line.
enum class Waiting { atPrompt, inALine };

struct SignalCase {
  int signal;
  Waiting waiting;
};

std::string nameOf(const SignalCase& c) {
  const char* abbreviation = sigabbrev_np(c.signal);
  return (abbreviation != nullptr ? std::string{abbreviation} : "RT" + std::to_string(c.signal)) +
         (c.waiting == Waiting::atPrompt ? "_atThePrompt" : "_inALine");
}
void PrintTo(const SignalCase& c, std::ostream* out) { *out << nameOf(c); }

// Whether a sanitizer build reports `signal` itself (and exits 1), after the terminal is back.
bool sanitizerReports(int signal) {
#ifdef NOCTILUMEN_SANITIZED
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE;
#else
  (void)signal;
  return false;
#endif
}

// A hang-up is the terminal going.
Ending endingAfter(int signal) {
  if (signal == SIGHUP || sanitizerReports(signal)) return Ending::exited(1);
  return Ending::killedBy(signal);
}

// The shell's line before the run. It is on the shell's screen, which leaving the alternate
// screen brings back: erasing the program's screen alone would leave it blank.
const std::string kShellLineBefore = "$ noctilumen";
const SessionOptions kAfterAShellLine{.shellTextBefore = kShellLineBefore + "\n"};

// The shell's screen as the run found it, and the shell going on right below its line. A
// sanitizer's report comes first and may scroll the line off the screen, into the shell's
// screen's history (a program's alternate screen keeps none).
void expectTheShellsScreenBack(const TmuxSession& session, bool reportFirst) {
  if (reportFirst) {
    EXPECT_TRUE(session.waitForText(kShellLineBefore)) << session.dump();
    return;
  }
  const std::vector<std::string> rows = session.screen();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], kShellLineBefore) << session.dump();
  EXPECT_EQ(rows[1], kShellLine) << session.dump();
}

class EndedBySignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, HandsTheTerminalBackThenEndsByIt) {
  const SignalCase& c = GetParam();
  TmuxSession session(kAfterAShellLine);
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  if (c.waiting == Waiting::inALine) {
    session.typeText("xxx1");
    ASSERT_TRUE(session.waitForRow(19, kActionQuestion + " 1")) << session.dump();
  }
  session.signalProgram(c.signal);
  EXPECT_EQ(session.waitForEnding(), endingAfter(c.signal));
  EXPECT_FALSE(session.modesBefore().empty());
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  // The program's screen went away with the alternate screen.
  EXPECT_FALSE(showsText(session.styledScreen(), kTitle)) << session.dump();
  EXPECT_FALSE(showsText(session.styledScreen(), kMenuStart)) << session.dump();
  expectTheShellsScreenBack(session, sanitizerReports(c.signal));
}

std::vector<SignalCase> signalCases() {
  std::vector<SignalCase> cases;
  for (int signal : {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,  SIGALRM,
                     SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR,  SIGRTMIN, SIGSYS,
                     SIGTRAP,   SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT}) {
    for (Waiting waiting : {Waiting::atPrompt, Waiting::inALine})
      cases.push_back({signal, waiting});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, testing::ValuesIn(signalCases()),
                         [](const auto& info) { return nameOf(info.param); });

// Ctrl+C at a line ends the run as a break, whether the line shows or the window has become
// too small to show it: "*Break*" once, below it the shell.
struct BreakCase {
  const char* name;
  bool shrunk;
};
void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class BreakAtALine : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakAtALine, EndsTheRunLeavingBreakShownOnce) {
  TmuxSession session(kAfterAShellLine);
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("xxx1");
  ASSERT_TRUE(session.waitForRow(19, kActionQuestion + " 1")) << session.dump();
  if (GetParam().shrunk) {
    session.resize(80, 20);
    ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
      return showsTooSmallMessage(s, 80, 20);
    })) << session.dump();
  }
  session.sendKeys({"C-c"});
  EXPECT_EQ(session.waitForEnding(), Ending::exited(130));
  EXPECT_EQ(lastWordsProblem(session.screen(), "*Break*"), "") << session.dump();
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  // The words come below the shell's line, on the shell's screen.
  const std::vector<std::string> rows = session.screen();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], kShellLineBefore) << session.dump();
  EXPECT_EQ(rows[1], "*Break*") << session.dump();
}

INSTANTIATE_TEST_SUITE_P(Windows, BreakAtALine,
                         testing::Values(BreakCase{"shown", false},
                                         BreakCase{"inATooSmallWindow", true}),
                         [](const auto& info) { return std::string{info.param.name}; });

// A crash after a suspension and fg: the terminal taken back from the shell is handed back as
// at any crash.
TEST(TerminalHandback, ACrashAfterASuspensionAndFgStillRestoresTheTerminal) {
  TmuxSession session({.jobControl = true, .shellTextBefore = kShellLineBefore + "\n"});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  session.sendKeys({"C-z"});
  ASSERT_TRUE(waitUntil([&] { return processState(pid) == 'T'; })) << session.dump();
  session.resumeJob();
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.signalProgram(SIGSEGV);
  EXPECT_EQ(session.waitForEnding(), endingAfter(SIGSEGV));
  EXPECT_FALSE(session.modesBefore().empty());
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  EXPECT_FALSE(showsText(session.styledScreen(), kTitle)) << session.dump();
  expectTheShellsScreenBack(session, sanitizerReports(SIGSEGV));
}

// However tmux closes the terminal (the session, its only window, or the whole server), the
// hang-up comes with the terminal gone, and a second one may follow from tmux itself: the run
// ends once, always with the same status, and its process is gone.
class TerminalClosed : public testing::TestWithParam<std::string> {};

TEST_P(TerminalClosed, UnderTheWaitingProgramItEndsAtOnceWithOneStatus) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  session.closeTerminal(GetParam());
  // A program that kept reading a terminal that is gone would spin here instead of ending.
  EXPECT_EQ(session.waitForEnding(std::chrono::seconds(5)), Ending::exited(1));
  EXPECT_TRUE(waitUntil([&] { return processState(pid) == 0; }, std::chrono::seconds(3)));
}

INSTANTIATE_TEST_SUITE_P(ByTmux, TerminalClosed,
                         testing::Values("kill-session", "kill-window", "kill-server"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// Started as nohup starts it, a hang-up does not end the run.
TEST(TerminalHandback, AHangUpIgnoredAtTheStartStaysIgnored) {
  TmuxSession session({.hangUpIgnored = true});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.signalProgram(SIGHUP);
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.typeText("xx14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(lastWordsProblem(session.screen(), kFinished), "") << session.dump();
}

}  // namespace
}  // namespace noctilumen::e2e
