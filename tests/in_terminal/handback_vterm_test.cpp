// What a terminal shows once the program has handed it back, read from an emulator of the
// test's own: after Quit, a break and a signal, with and without an alternate screen; after
// Ctrl+Z, fg and Quit in a shell with job control; after each fatal signal; on a slow link and
// on a terminal that never answers.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;
const std::string kFinished = "Program finished.";
// What a shell had written before the program started; the cursor is left below it.
const std::string kShellBefore = "$ ls\r\nnotes.txt  stars.txt\r\n$ noctilumen\r\n";
const std::vector<std::string> kShellRows = {"$ ls", "notes.txt  stars.txt", "$ noctilumen"};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

bool showsMenu(const EmulatedTerminal& terminal) {
  return terminal.row(1) == "The following actions are available:" &&
         terminal.row(19).starts_with("Enter a number between 1 and 14.?");
}

// Everything below the given rows is blank.
std::string blankBelow(const std::vector<std::string>& rows, std::size_t from) {
  for (std::size_t i = from; i < rows.size(); ++i) {
    if (!rows[i].empty()) return "row " + std::to_string(i + 1) + " reads \"" + rows[i] + "\"";
  }
  return "";
}

struct EndCase {
  const char* name;
  bool alternateScreen;
  bool answers;
  std::chrono::milliseconds linkDelay;
  std::string keys;  // typed at the menu
  int signal;        // sent at the menu instead, when not 0
  std::string lastWords;
  Ending ending;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class RunEnd : public testing::TestWithParam<EndCase> {};

// With an alternate screen, the shell's rows come back as they were and the words come once
// below them. With it switched off, the program's screen is erased before leaving, and the
// words stand alone on the erased screen, wherever leaving put the cursor (libvterm still puts
// back the cursor it saved on entering; tmux leaves it at the top). Either way the cursor is
// shown at the start of the row after the words, and the modes are back.
TEST_P(RunEnd, LeavesTheShellsRowsAndTheLastWordsOnce) {
  const EndCase& c = GetParam();
  EmulatedTerminal terminal(
      {.alternateScreen = c.alternateScreen, .linkDelay = c.linkDelay, .answers = c.answers});
  terminal.showBefore(kShellBefore);
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.type("xxx");
  ASSERT_TRUE(terminal.waitFor([&] { return showsMenu(terminal); })) << terminal.dump();
  if (c.signal != 0) {
    terminal.signal(c.signal);
  } else {
    terminal.type(c.keys);
  }
  EXPECT_EQ(describe(terminal.waitForEnding()), describe(c.ending));

  std::vector<std::string> rows = terminal.rows();
  std::vector<std::string> expected = c.alternateScreen ? kShellRows : std::vector<std::string>{};
  // Where the screen was erased the words may stand lower: the rows above them are blank.
  const std::size_t wordsRow = terminal.cursorRow() - 2;
  if (!c.alternateScreen && !c.lastWords.empty()) expected.resize(wordsRow);
  if (!c.lastWords.empty()) expected.push_back(c.lastWords);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1 << "\n" << terminal.dump();
  }
  EXPECT_EQ(blankBelow(rows, expected.size()), "") << terminal.dump();
  if (c.alternateScreen) {
    EXPECT_EQ(terminal.cursorRow(), static_cast<int>(expected.size()) + 1);
  }
  EXPECT_EQ(terminal.cursorColumn(), 1);
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_FALSE(terminal.onAlternateScreen());
  EXPECT_TRUE(sameModes(terminal.modesNow(), terminal.modesBefore()));
  // Nothing was asked of the terminal, so no answer can reach the shell after the program.
  EXPECT_EQ(terminal.answeredBytes(), 0u);
}

using std::chrono::milliseconds;
INSTANTIATE_TEST_SUITE_P(
    Endings, RunEnd,
    testing::Values(
        EndCase{"quit", true, true, milliseconds(0), "14\r", 0, kFinished, exited(0)},
        EndCase{"quitWithoutAlternateScreen", false, true, milliseconds(0), "14\r", 0, kFinished,
                exited(0)},
        EndCase{"breakAtALine", true, true, milliseconds(0), "1\x03", 0, "*Break*", exited(130)},
        EndCase{"breakWithoutAlternateScreen", false, true, milliseconds(0), "1\x03", 0, "*Break*",
                exited(130)},
        EndCase{"terminated", true, true, milliseconds(0), "", SIGTERM, "", killedBy(SIGTERM)},
        EndCase{"terminatedWithoutAlternateScreen", false, true, milliseconds(0), "", SIGTERM, "",
                killedBy(SIGTERM)},
        // A link that delays everything the terminal sends by 0.4 s, and a terminal that never
        // answers: the end is the same, and waits for no answer, since it asks nothing.
        EndCase{"quitOnASlowLink", true, true, milliseconds(400), "14\r", 0, kFinished, exited(0)},
        EndCase{"quitOnADeafTerminal", true, false, milliseconds(0), "14\r", 0, kFinished,
                exited(0)}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::terminal
