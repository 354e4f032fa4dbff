// The program under many terminal types and both kinds of locale: a type it cannot draw on is
// refused at once, leaving the terminal as it was; any other shows the title screen, quits, and
// leaves "Program finished." once on the final screen, with or without an alternate screen.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

struct TerminalCase {
  std::string type;
  std::string locale;
  bool refused;
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.type << " in " << c.locale; }

// The title's frame corners as the terminal shows them: the double lines where Unicode can be
// written, the line-drawing set's single pieces where it cannot.
bool showsTitleFrame(const StyledScreen& screen, bool unicode) {
  const char* topLeft = unicode ? "╔" : "┌";
  const char* bottomRight = unicode ? "╝" : "┘";
  return screen.at(1, 1).glyph == topLeft && screen.at(24, 79).glyph == bottomRight &&
         screen.textAt(kTitleRow, kTitleColumn, static_cast<int>(kTitle.size())) == kTitle &&
         screen.textAt(25, 1, static_cast<int>(kPrompt.size())) == kPrompt;
}

class OnTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(OnTerminal, RefusesCleanlyOrRunsAndLeavesItsLastWordsOnce) {
  const TerminalCase& c = GetParam();
  TmuxSession session({.locale = c.locale, .terminalType = c.type});
  if (c.refused) {
    EXPECT_EQ(session.waitForEnding(), Ending::exited(2));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    // Nothing but the message reached the terminal: it stands on the first row, the shell's
    // line below it, and the rest is as the shell left it.
    const std::vector<std::string> rows = session.screen();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows[0].starts_with("noctilumen: the terminal type '" + c.type + "'")) << rows[0];
    EXPECT_EQ(rows[1], kShellLine);
    return;
  }
  const bool unicode = c.locale != "C";
  ASSERT_TRUE(session.waitForScreen([&](const StyledScreen& screen) {
    return showsTitleFrame(screen, unicode);
  })) << session.dump();
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.typeText("xx14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  EXPECT_EQ(lastWordsProblem(session.screen(), kFinished), "") << session.dump();
}

std::vector<TerminalCase> terminalCases() {
  std::vector<TerminalCase> cases;
  for (const char* locale : {"C.UTF-8", "C"}) {
    for (const char* type :
         {"tmux-256color", "xterm-256color", "xterm", "screen", "linux", "vt100", "xterm-mono"}) {
      cases.push_back({type, locale, false});
    }
    cases.push_back({"dumb", locale, true});
    cases.push_back({"no-such-terminal", locale, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, OnTerminal, testing::ValuesIn(terminalCases()),
                         [](const auto& info) {
                           std::string name = info.param.type + "_" + info.param.locale;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(OnTerminal, WithTheAlternateScreenSwitchedOffTheLastWordsStayOnce) {
  for (const char* keys : {"xxx14\r", "xxx1\x03"}) {
    SCOPED_TRACE(keys);
    TmuxSession session({.alternateScreen = false});
    ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
    session.typeText(keys);
    ASSERT_TRUE(session.waitForEnding().has_value());
    const std::string words = std::string{keys}.back() == '\r' ? kFinished : "*Break*";
    EXPECT_EQ(lastWordsProblem(session.screen(), words), "") << session.dump();
  }
}

}  // namespace
}  // namespace noctilumen::e2e
