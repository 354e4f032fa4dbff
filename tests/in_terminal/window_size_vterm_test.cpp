// Windows resized under the program, with and without an alternate screen, after the terminal
// lost its screen; absurd sizes; LINES and COLUMNS; keys typed before a shrink; no controlling
// terminal; standard input or output not a terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/emulated_terminal.h"
#include "support/last_screen.h"
#include "support/model_screen.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;
const std::string kIntroduction = "This program permits you to view the stars";

// The request to enlarge the window, read across the rows it is wrapped on.
bool showsTooSmall(const EmulatedTerminal& terminal, int columns, int rows) {
  std::string words;
  for (const std::string& row : terminal.rows()) words += row + " ";
  return words.find("this one is " + std::to_string(columns) + " by " + std::to_string(rows) +
                    ". Please enlarge it") != std::string::npos;
}

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

void expectModel(EmulatedTerminal& terminal, const std::string& keys) {
  const TextScreen model = testing::lastScreenAfter(keys);
  EXPECT_TRUE(terminal.waitFor([&] { return differences(model, terminal).empty(); }))
      << differences(model, terminal) << terminal.dump();
}

struct ResizeCase {
  const char* name;
  std::string terminalType;
  bool alternateScreen;
  std::string keys;
};
void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class Resized : public ::testing::TestWithParam<ResizeCase> {};

// Shrunk, the cursor moved as a terminal that reflows its lines moves it, and grown again; then
// the screen lost behind the program's back and a SIGWINCH with no change of size: each time
// every cell comes back as the model holds it. xterm's clear keeps the colour; tmux's does not,
// so curses writes blanks, which it used to start with moves relative to where it believed the
// cursor was (below the request to enlarge the window: a carriage return and one row up).
TEST_P(Resized, EveryCellComesBackAsTheModelHoldsIt) {
  const ResizeCase& c = GetParam();
  EmulatedTerminal terminal(
      {.alternateScreen = c.alternateScreen, .environment = {"TERM=" + c.terminalType}});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type(c.keys);
  expectModel(terminal, c.keys);
  terminal.resize(20, 60);
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 60, 20); })) << terminal.dump();
  terminal.eraseBehindTheProgram();
  terminal.resize(25, 80);
  expectModel(terminal, c.keys);
  terminal.eraseBehindTheProgram();
  terminal.signal(SIGWINCH);
  expectModel(terminal, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Resized,
    ::testing::Values(ResizeCase{"menuXterm", "xterm-256color", true, "xxx"},
                      ResizeCase{"menuXtermWithoutAlternateScreen", "xterm-256color", false, "xxx"},
                      ResizeCase{"menuTmux", "tmux-256color", true, "xxx"},
                      ResizeCase{"menuTmuxWithoutAlternateScreen", "tmux-256color", false, "xxx"},
                      ResizeCase{"halfTypedQuestionTmux", "tmux-256color", false, "xxx3\rori"}),
    [](const auto& info) { return std::string{info.param.name}; });

// Waiting for a key, the program sleeps in its wait: a program that spun would be running, or
// at least never asleep there.
bool sleepsInItsWait(pid_t pid) { return blockedInItsWait(pid) && processState(pid) == 'S'; }

// Sizes the kernel can report and no window has: the program neither crashes nor spins, its
// memory stays bounded, and it goes on once the window is sane again.
TEST(WindowSize, AbsurdSizesAreSurvivedWithBoundedMemory) {
  constexpr long kMostKilobytes = 150L * 1024;
  const std::vector<std::pair<int, int>> sizes = {
      {65535, 65535}, {32767, 32767}, {10000, 10000}, {65535, 80}, {25, 65535}};
  for (const auto& [rows, columns] : sizes) {
    SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(columns) + " columns");
    // Started at that size, and resized to it at the menu.
    EmulatedTerminal terminal;
    terminal.setWindowSize(rows, columns);
    terminal.start({kProgram});
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    EXPECT_TRUE(terminal.waitFor([&] { return sleepsInItsWait(terminal.pid()); }));
    terminal.setWindowSize(25, 80);
    terminal.type("xxx");
    expectModel(terminal, "xxx");
    terminal.setWindowSize(rows, columns);
    terminal.type("1");  // answered after the resize has been seen
    ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(19).ends_with("? 1"); }))
        << terminal.dump();
    EXPECT_TRUE(terminal.waitFor([&] { return sleepsInItsWait(terminal.pid()); }));
    EXPECT_LT(peakKilobytes(terminal.pid()), kMostKilobytes);
    terminal.setWindowSize(25, 80);
    terminal.type("\b14\r");
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0)));
  }
}

// LINES and COLUMNS say nothing about the window: its own size counts.
TEST(WindowSize, LinesAndColumnsFromTheEnvironmentAreNotBelieved) {
  for (const std::string value : {"30000", "2147483647", "0", "x"}) {
    SCOPED_TRACE(value);
    EmulatedTerminal terminal({.environment = {"LINES=" + value, "COLUMNS=" + value}});
    terminal.start({kProgram});
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    expectModel(terminal, "");
    terminal.type("xxx14\r");
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0)));
  }
}

// A window that reports no size (0 by 0) takes LINES and COLUMNS where they are whole positive
// numbers, else the description's lines and columns (xterm-256color: 24 by 80), which put the
// title's prompt on row 24.
TEST(WindowSize, AWindowWithoutASizeTakesLinesAndColumnsElseTheDescriptions) {
  const struct {
    std::vector<std::string> environment;
    int promptRow;  // 0: too small (the request names the size the window reports)
  } cases[] = {
      {{"LINES=25", "COLUMNS=80"}, 25},
      {{}, 24},
      {{"LINES=x", "COLUMNS=0"}, 24},
      {{"LINES=20", "COLUMNS=70"}, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.environment.empty() ? "(none)" : test.environment.front());
    EmulatedTerminal terminal({.environment = test.environment});
    terminal.setWindowSize(0, 0);
    terminal.start({kProgram});
    if (test.promptRow == 0) {
      EXPECT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 0, 0); }))
          << terminal.dump();
    } else {
      EXPECT_TRUE(terminal.waitFor([&] {
        return terminal.row(test.promptRow).starts_with("Press any key to continue");
      })) << terminal.dump();
    }
    terminal.type("x");
    terminal.signal(SIGTERM);
    terminal.waitForEnding();
  }
}

// A key typed while the screen showed is kept through a shrink and acted on after the window
// grows: stopped, the program cannot read it before the shrink comes.
TEST(WindowSize, KeysTypedBeforeAShrinkAreActedOnOnceItGrows) {
  EmulatedTerminal terminal;
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.signal(SIGSTOP);
  ASSERT_TRUE(terminal.waitFor([&] { return processState(terminal.pid()) == 'T'; }));
  terminal.type("x");
  terminal.resize(20, 60);
  terminal.signal(SIGCONT);
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 60, 20); })) << terminal.dump();
  terminal.resize(25, 80);
  expectModel(terminal, "x");
}

// Without a controlling terminal no SIGWINCH comes: the change is seen at the next wait, and the
// key that ends the wait counts in the window the program knew. Each resize is made while the
// program is blocked in its wait, after the screen before it showed: made while it is still
// busy, the program would rightly see the change before the key.
TEST(WindowSize, WithoutAControllingTerminalAResizeIsSeenAtTheNextWait) {
  EmulatedTerminal terminal({.controllingTerminal = false});
  const auto waiting = [&] { return blockedInItsWait(terminal.pid()); };
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  ASSERT_TRUE(terminal.waitFor(waiting));
  terminal.resize(20, 60);
  terminal.type("x");  // kept: typed while the title showed, as far as the program knew
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal, 60, 20); })) << terminal.dump();
  ASSERT_TRUE(terminal.waitFor(waiting));
  terminal.resize(25, 80);
  terminal.type("y");  // refused: typed while the window was too small, as far as it knew
  expectModel(terminal, "x");
}

TEST(Start, StandardInputOrOutputElsewhereIsRefused) {
  for (const bool outputElsewhere : {true, false}) {
    SCOPED_TRACE(outputElsewhere ? "output to a file" : "input from /dev/null");
    const std::string file = ::testing::TempDir() + "noctilumen-output";
    EmulatedTerminal terminal(outputElsewhere ? TerminalOptions{.outputFile = file}
                                              : TerminalOptions{.inputFile = "/dev/null"});
    terminal.start({kProgram});
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(2)));
    EXPECT_TRUE(terminal.waitForText("noctilumen: standard input and output must be a terminal"))
        << terminal.dump();
    EXPECT_TRUE(terminal.modesNow().c_lflag == terminal.modesBefore().c_lflag);
  }
}

}  // namespace
}  // namespace noctilumen::terminal
