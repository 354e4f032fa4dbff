// Ctrl+Z in a shell with job control, fg, and again, then Quit: every line the shell wrote
// stays as it wrote it, and the last words come once, below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

int countOf(const std::vector<std::string>& rows, const std::string& text) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(text) != std::string::npos;
  }));
}

TEST(Suspension, InAJobControlShellTheShellsLinesStayAndTheWordsComeOnceBelowThem) {
  EmulatedTerminal terminal({.environment = {"PS1=$ ", "HISTFILE=/dev/null"}});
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

}  // namespace
}  // namespace noctilumen::terminal
