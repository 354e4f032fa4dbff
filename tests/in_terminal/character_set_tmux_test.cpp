// A terminal left in its alternate character set (the line-drawing letters) by whatever ran
// before: the program's letters are still letters, on every terminal type and in both kinds of
// locale. Its description's reset of the attributes may or may not leave that set (xterm-mono's
// does not), so the program cannot count on it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

struct CharacterSetCase {
  std::string type;
  // What enters this type's alternate character set, as its description says: xterm names the
  // line-drawing set as the first set, the others as the second set and shift to it.
  std::string enterAlternateSet;
  std::string locale;
};
void PrintTo(const CharacterSetCase& c, std::ostream* out) { *out << c.type << " in " << c.locale; }

const std::string kFirstSetDrawsLines = "\x1B(0";
const std::string kShiftToSecondSetDrawingLines = "\x1B)0\x0E";

// The title screen's frame corners (the double lines in Unicode, the line-drawing set's single
// pieces without), its title and its prompt.
bool showsTitleScreenIn(const StyledScreen& screen, bool unicode) {
  const char* topLeft = unicode ? "╔" : "┌";
  const char* bottomRight = unicode ? "╝" : "┘";
  return screen.at(1, 1).glyph == topLeft && screen.at(24, 79).glyph == bottomRight &&
         screen.textAt(kTitleRow, kTitleColumn, static_cast<int>(kTitle.size())) == kTitle &&
         screen.textAt(25, 1, static_cast<int>(kPrompt.size())) == kPrompt;
}

class InTheAlternateCharacterSet : public testing::TestWithParam<CharacterSetCase> {};

TEST_P(InTheAlternateCharacterSet, TheProgramsLettersAreLetters) {
  const CharacterSetCase& c = GetParam();
  TmuxSession session(
      {.locale = c.locale, .terminalType = c.type, .shellTextBefore = c.enterAlternateSet});
  const bool unicode = c.locale != "C";
  ASSERT_TRUE(session.waitForScreen([&](const StyledScreen& screen) {
    return showsTitleScreenIn(screen, unicode);
  })) << session.dump();
  session.typeText("x");
  EXPECT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
}

std::vector<CharacterSetCase> characterSetCases() {
  std::vector<CharacterSetCase> cases;
  for (const char* locale : {"C.UTF-8", "C"}) {
    for (const char* type : {"xterm", "xterm-256color"}) {
      cases.push_back({type, kFirstSetDrawsLines, locale});
    }
    for (const char* type : {"xterm-mono", "tmux-256color", "screen", "linux", "vt100"}) {
      cases.push_back({type, kShiftToSecondSetDrawingLines, locale});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, InTheAlternateCharacterSet, testing::ValuesIn(characterSetCases()),
                         [](const auto& info) {
                           std::string name = info.param.type + "_" + info.param.locale;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace noctilumen::e2e
