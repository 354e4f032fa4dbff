// Where the terminal has no alternate screen (vt100, the Linux console), the program's last
// screen stays, and the shell goes on at the start of the row where the program's last line
// break left the cursor, or of the row below a line left unfinished.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

struct EndingCase {
  const char* name;
  std::string keys;  // typed at the title screen; the run ends by them or by `signal`
  int signal;
  int lastRow;  // the program's last written row (from 1), which starts with `lastRowText`
  std::string lastRowText;
  int shellRow;
};

struct ShellRowCase {
  std::string terminalType;
  EndingCase ending;
};
void PrintTo(const ShellRowCase& c, std::ostream* out) {
  *out << c.terminalType << " " << c.ending.name;
}

// Quit: "Program finished." written as a line on row 18, and the console's closing line break.
// Ctrl+C at the menu's question on row 19: "*Break*" at the start of row 20, then the closing
// line break. A signal at that question: the question's row is left unfinished.
const EndingCase kEndings[] = {
    {"quit", "xxx14\r", 0, 18, kFinished, 20},
    {"breakAtTheQuestion", "xxx\x03", 0, 20, "*Break*", 21},
    {"terminatedAtTheQuestion", "xxx", SIGTERM, 19, kActionQuestion, 20},
};

class WithoutAnAlternateScreen : public testing::TestWithParam<ShellRowCase> {};

TEST_P(WithoutAnAlternateScreen, TheShellGoesOnWhereTheProgramsLastLineEnded) {
  const ShellRowCase& c = GetParam();
  TmuxSession session({.terminalType = c.terminalType});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText(c.ending.keys);
  if (c.ending.signal != 0) {
    ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
    session.signalProgram(c.ending.signal);
  }
  ASSERT_TRUE(session.waitForEnding().has_value()) << session.dump();
  const std::vector<std::string> rows = session.screen();
  ASSERT_GE(rows.size(), static_cast<std::size_t>(c.ending.shellRow));
  EXPECT_TRUE(rows[c.ending.lastRow - 1].starts_with(c.ending.lastRowText)) << session.dump();
  for (int row = c.ending.lastRow + 1; row < c.ending.shellRow; ++row) {
    EXPECT_EQ(rows[row - 1], "") << "row " << row << "\n" << session.dump();
  }
  EXPECT_EQ(rows[c.ending.shellRow - 1], kShellLine) << session.dump();
}

std::vector<ShellRowCase> shellRowCases() {
  std::vector<ShellRowCase> cases;
  for (const char* type : {"vt100", "linux"}) {
    for (const EndingCase& ending : kEndings) cases.push_back({type, ending});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, WithoutAnAlternateScreen, testing::ValuesIn(shellRowCases()),
                         [](const auto& info) {
                           return info.param.terminalType + "_" + info.param.ending.name;
                         });

}  // namespace
}  // namespace noctilumen::e2e
