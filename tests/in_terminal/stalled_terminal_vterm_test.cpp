// A terminal that stops reading what the program writes (a frozen link, a stopped multiplexer),
// left blocking or non-blocking by whoever ran before: the program waits for it to read on and
// loses nothing, yet an ending signal or a crash ends the run within a second whatever the
// terminal does, and the terminal is handed back once it reads again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <fstream>
#include <string>

#include "support/emulated_terminal.h"
#include "support/last_screen.h"
#include "support/model_screen.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

// Blocked in a wait (pselect: for a key, or for the terminal to take bytes) or in a write.
bool blockedInAWaitOrAWrite(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  return static_cast<bool>(file >> call) && (call == SYS_pselect6 || call == SYS_write);
}

// With the terminal not reading, 40 changes of the window's size, each answered with a whole
// repaint of the title (2 kB or so): far more than the pseudo-terminal holds (some 19 kB). The
// size ends as it began.
void fillTheTerminalWithRepaints(EmulatedTerminal& terminal) {
  terminal.stopReading();
  for (int change = 1; change <= 40; ++change) {
    terminal.setWindowSize(change % 2 == 0 ? 25 : 26, 80);
    ASSERT_TRUE(terminal.waitFor([&] { return blockedInAWaitOrAWrite(terminal.pid()); }));
  }
}

struct Stall {
  const char* name;
  bool nonBlocking;
};
void PrintTo(const Stall& stall, std::ostream* out) { *out << stall.name; }

class StalledTerminal : public ::testing::TestWithParam<Stall> {};

// Every repaint arrives once the terminal reads on: the last shows the whole title.
TEST_P(StalledTerminal, ThePaintsArriveWholeOnceItReadsOn) {
  EmulatedTerminal terminal({.nonBlocking = GetParam().nonBlocking});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  fillTheTerminalWithRepaints(terminal);
  terminal.resumeReading();
  const TextScreen title = testing::lastScreenAfter("");
  EXPECT_TRUE(terminal.waitFor([&] { return differences(title, terminal).empty(); }))
      << differences(title, terminal) << terminal.dump();
  terminal.type("x");
  const TextScreen introduction = testing::lastScreenAfter("x");
  EXPECT_TRUE(terminal.waitFor([&] { return differences(introduction, terminal).empty(); }))
      << differences(introduction, terminal) << terminal.dump();
}

// SIGTERM while the terminal reads nothing ends the run within a second; what the terminal did
// not read of the program's screen is dropped, and the hand-back comes once it reads again.
TEST_P(StalledTerminal, SigtermEndsTheRunWithinASecondAndTheTerminalComesBack) {
  EmulatedTerminal terminal({.nonBlocking = GetParam().nonBlocking});
  terminal.showBefore("$ noctilumen\r\n");
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  fillTheTerminalWithRepaints(terminal);
  terminal.signal(SIGTERM);
  EXPECT_EQ(describe(terminal.waitForEnding(std::chrono::seconds(1))), describe(killedBy(SIGTERM)));
  terminal.resumeReading();
  EXPECT_TRUE(terminal.waitFor([&] {
    return !terminal.onAlternateScreen() && terminal.cursorVisible();
  })) << terminal.dump();
  EXPECT_EQ(terminal.row(1), "$ noctilumen") << terminal.dump();
}

// A crash (here SIGTRAP from outside, which no sanitizer answers) cannot wait either: its
// restore is written without waiting, and the process dies of it at once.
TEST_P(StalledTerminal, ACrashEndsTheRunAtOnceAndTheTerminalComesBack) {
  EmulatedTerminal terminal({.nonBlocking = GetParam().nonBlocking});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  fillTheTerminalWithRepaints(terminal);
  terminal.signal(SIGTRAP);
  EXPECT_EQ(describe(terminal.waitForEnding(std::chrono::seconds(1))), describe(killedBy(SIGTRAP)));
  terminal.resumeReading();
  EXPECT_TRUE(terminal.waitFor([&] {
    return !terminal.onAlternateScreen() && terminal.cursorVisible();
  })) << terminal.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, StalledTerminal,
                         ::testing::Values(Stall{"Blocking", false}, Stall{"NonBlocking", true}),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::terminal
