// Ctrl+Z in a shell with job control, fg, and again, then Quit: every line the shell wrote
// stays as it wrote it, and the last words come once, below them. Started with stops ignored,
// the program does not stop at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"
#include "support/last_screen.h"
#include "support/model_screen.h"
#include "support/program_on_path.h"

namespace noctilumen::terminal {
namespace {

// Typed at the shell by its name; the shell finds it through PATH.
const std::string kProgram = on_path::programName();
const std::string kSearchPath = "PATH=" + on_path::searchPath();

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

int countOf(const std::vector<std::string>& rows, const std::string& text) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(text) != std::string::npos;
  }));
}

TEST(Suspension, InAJobControlShellTheShellsLinesStayAndTheWordsComeOnceBelowThem) {
  EmulatedTerminal terminal({.environment = {"PS1=$ ", "HISTFILE=/dev/null", kSearchPath}});
  terminal.start({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(1) == "$"; })) << terminal.dump();
  terminal.type("echo before\r");
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(2) == "before"; })) << terminal.dump();
  terminal.type(kProgram + "\r");

  std::vector<std::string> shellRows;
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    terminal.type("\x1A");
    ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "Stopped") == time; }))
        << terminal.dump();
    ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "$") == time + 2; }))
        << terminal.dump();
    // What the shell has written so far stays from here on, each line where it stands (the
    // prompt's line goes on with what is typed at it).
    const std::vector<std::string> rows = terminal.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i < shellRows.size() && !shellRows[i].empty()) {
        EXPECT_TRUE(rows[i].starts_with(shellRows[i])) << "row " << i + 1 << "\n"
                                                       << terminal.dump();
      }
    }
    shellRows = rows;
    terminal.type("fg\r");
  }
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("xxx14\r");
  ASSERT_TRUE(terminal.waitForText("Program finished.")) << terminal.dump();
  ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "$") == 5; }))
      << terminal.dump();

  const std::vector<std::string> rows = terminal.rows();
  std::size_t last = 0;
  for (std::size_t i = 0; i < shellRows.size(); ++i) {
    if (shellRows[i].empty()) continue;
    EXPECT_TRUE(rows[i].starts_with(shellRows[i])) << "row " << i + 1 << "\n" << terminal.dump();
    last = i;
  }
  // Below the shell's lines: fg's own line (the job's name), the words once, then the prompt.
  ASSERT_LT(last + 3, rows.size());
  EXPECT_EQ(rows[last + 1], kProgram) << terminal.dump();
  EXPECT_EQ(rows[last + 2], "Program finished.") << terminal.dump();
  EXPECT_EQ(rows[last + 3], "$") << terminal.dump();
  EXPECT_EQ(countOf(rows, "Program finished."), 1) << terminal.dump();
}

// Started with SIGTSTP ignored (here by the shell's `trap '' TSTP`, which its commands inherit),
// the program must not stop: Ctrl+Z neither stops it (the shell would report it stopped and
// read the next keys itself) nor hands the terminal over (the next screen would then be drawn
// over the shell's lines). The next key goes on as if Ctrl+Z had not come.
TEST(Suspension, WithStopsIgnoredAtTheStartCtrlZNeitherStopsNorTouchesTheScreen) {
  EmulatedTerminal terminal({.environment = {"PS1=$ ", "HISTFILE=/dev/null", kSearchPath}});
  terminal.start({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(1) == "$"; })) << terminal.dump();
  terminal.type("trap '' TSTP; " + kProgram + "\r");
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("\x1A");
  terminal.type("x");
  const TextScreen introduction = testing::lastScreenAfter("x");
  EXPECT_TRUE(terminal.waitFor([&] { return differences(introduction, terminal).empty(); }))
      << differences(introduction, terminal) << terminal.dump();
  EXPECT_TRUE(terminal.onAlternateScreen());
  EXPECT_EQ(terminal.cursorVisible(), introduction.cursorVisible());
  terminal.type("x\x1Ax14\r");  // Ctrl+Z in the line is no character either
  ASSERT_TRUE(terminal.waitForText("Program finished.")) << terminal.dump();
  ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "$") == 2; }))
      << terminal.dump();
  EXPECT_EQ(countOf(terminal.rows(), "Stopped"), 0) << terminal.dump();
  EXPECT_EQ(countOf(terminal.rows(), "Program finished."), 1) << terminal.dump();
}

}  // namespace
}  // namespace noctilumen::terminal
