// Ctrl+Z stops the whole foreground job, as the terminal's own suspend character does, when the
// program is not alone in it (a wrapper script, `time`, a list of commands): the shell reports
// the job stopped and takes the terminal, and `fg` brings the program back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"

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

// The program under `sh -c 'PROGRAM; true'`: the shell in between waits for it, in the same
// process group. Stopping the program alone would leave that shell waiting, the job running as
// far as the outer shell knows, and no prompt.
TEST(SuspensionInAJob, CtrlZStopsTheParentTooAndFgBringsTheProgramBack) {
  EmulatedTerminal terminal({.environment = {"PS1=$ ", "HISTFILE=/dev/null"}});
  terminal.start({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(terminal.waitFor([&] { return terminal.row(1) == "$"; })) << terminal.dump();
  terminal.type("/bin/sh -c '" + kProgram + "; true'\r");
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("\x1A");
  ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "Stopped") == 1; }))
      << terminal.dump();
  ASSERT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "$") == 2; }))
      << terminal.dump();
  terminal.type("fg\r");
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("xxx14\r");
  ASSERT_TRUE(terminal.waitForText("Program finished.")) << terminal.dump();
  EXPECT_TRUE(terminal.waitFor([&] { return countOf(terminal.rows(), "$") == 3; }))
      << terminal.dump();
  EXPECT_EQ(countOf(terminal.rows(), "Program finished."), 1) << terminal.dump();
}

}  // namespace
}  // namespace noctilumen::terminal
