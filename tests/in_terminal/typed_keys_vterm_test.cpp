// Keys as the real program meets them in a terminal: a key whose bytes arrive in two writes is
// one key, within the escape delay; keys typed while the screen showed and read after the window
// shrank wait, unanswered, until the window is large enough to show what they answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;
const std::string kQuestion = "Enter a number between 1 and 14.?";
constexpr int kQuestionRow = 19;

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

bool showsTooSmall(const EmulatedTerminal& terminal, int columns, int rows) {
  std::string words;
  for (const std::string& row : terminal.rows()) words += row + " ";
  return words.find("this one is " + std::to_string(columns) + " by " + std::to_string(rows) +
                    ". Please enlarge it") != std::string::npos;
}

// Whether the process is blocked in pselect with a time limit: the program waits so only for
// the rest of a key it has begun to read, as long as the escape delay.
bool waitsForTheRestOfAKey(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  std::vector<std::string> arguments(5);
  if (!(file >> call) || call != SYS_pselect6) return false;
  for (std::string& argument : arguments) file >> argument;
  return arguments[4] != "0x0";  // pselect's fifth argument, the time limit
}

// Up, its bytes in two writes: the second comes while the program waits for it, well within
// the escape delay (the default, 50 ms). Up does not edit a line, so the digits typed around it
// make "14"; an Escape taken alone would have erased the "1", and "[A" would stand in the line.
TEST(TypedKeys, AKeyWhoseBytesArriveInTwoWritesIsOneKey) {
  // An ESCDELAY that names no delay leaves the default, whatever the tests' environment holds.
  EmulatedTerminal terminal({.environment = {"ESCDELAY="}});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("xxx1");
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(kQuestionRow) == kQuestion + " 1"; }))
      << terminal.dump();
  ASSERT_TRUE(terminal.waitFor([&] { return blockedInItsWait(terminal.pid()); }));
  terminal.type("\x1B");
  ASSERT_TRUE(terminal.waitFor([&] { return waitsForTheRestOfAKey(terminal.pid()); },
                               std::chrono::seconds(2)))
      << "the program never waited for the rest of the key";
  const auto seen = std::chrono::steady_clock::now();
  terminal.type("[A");
  const auto late = std::chrono::steady_clock::now() - seen;
  terminal.type("4");
  // On a machine so loaded that the rest came later than half the delay, the program may rightly
  // have taken the Escape alone: then only the wait above is checked, and the line typed again.
  if (late < std::chrono::milliseconds(25)) {
    EXPECT_TRUE(terminal.waitFor([&] { return terminal.row(kQuestionRow) == kQuestion + " 14"; }))
        << terminal.dump();
  } else if (!terminal.waitFor([&] { return terminal.row(kQuestionRow) == kQuestion + " 14"; })) {
    terminal.type("\x1B");
    ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(kQuestionRow) == kQuestion; }));
    terminal.type("14");
  }
  terminal.type("\r");
  EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0)));
}

// Stopped, the program cannot read "14" and Enter before the shrink: it reads them after, with
// the change. Kept, they are not answered while the window is too small (the run would end
// unseen): the program waits on, and answers a second change of size. Once the window is large
// enough again they are answered: Quit.
TEST(TypedKeys, KeysTypedBeforeAShrinkWaitUntilTheWindowShowsTheScreen) {
  EmulatedTerminal terminal;
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("xxx");
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(kQuestionRow) == kQuestion; }))
      << terminal.dump();
  terminal.signal(SIGSTOP);
  ASSERT_TRUE(terminal.waitFor([&] { return processState(terminal.pid()) == 'T'; }));
  terminal.type("14\r");
  terminal.resize(20, 60);
  terminal.signal(SIGCONT);
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 60, 20); })) << terminal.dump();
  terminal.resize(21, 60);
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 60, 21); })) << terminal.dump();
  EXPECT_EQ(describe(terminal.waitForEnding(std::chrono::milliseconds(0))), describe(std::nullopt));
  terminal.resize(25, 80);
  EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0)));
  EXPECT_TRUE(terminal.waitForText("Program finished.")) << terminal.dump();
}

}  // namespace
}  // namespace noctilumen::terminal
