// Characters typed in a real terminal. "Press any key" means any key: characters the PC
// character set lacks, and bytes that are no character of the terminal's encoding, end it as
// every other key does; in a line they are refused and nothing of them is typed. A Tab in a
// line is a character of the line, shown as its glyph. Terminal strings pasted are no keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

TEST(TypedCharacters, CharactersOutsideTheSetEndEachPromptAndTypeNothingInALine) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("€");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.typeText("ж");
  ASSERT_TRUE(session.waitForScreen(showsSky)) << session.dump();
  session.typeText("ø");
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
  session.typeText("1€4ж");
  ASSERT_TRUE(session.waitForRow(19, kActionQuestion + " 14")) << session.dump();
  session.typeText("\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
}

TEST(TypedCharacters, ALatin1ByteEndsThePromptWhereTheEncodingIsAscii) {
  TmuxSession session({.locale = "C"});
  ASSERT_TRUE(session.waitForRow(kTitleRow, kTitle, kTitleColumn)) << session.dump();
  session.sendKeys({"-H", "e9"});  // e acute in Latin-1: no UTF-8, and no ASCII
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.sendKeys({"-H", "e9", "61"});  // then a letter at once: both are keys
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
  session.typeText("14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
}

TEST(TypedCharacters, ATabInANameIsPartOfItAndShowsAsItsGlyph) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("   ");
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();
  session.typeText("1\r");
  ASSERT_TRUE(session.waitForText("Enter the name of a Star?")) << session.dump();
  session.sendKeys({"s", "i", "r", "Tab", "i", "u", "s"});
  ASSERT_TRUE(session.waitForText("Star? sir\u25CBius")) << session.dump();
  session.typeText("\r");
  EXPECT_TRUE(session.waitForText("Unable to locate the star as named.")) << session.dump();
}

// If a string were a key, or typed text, the "7" would reach the menu's line ("714" is no
// action) or the string's text would: only when both strings are dropped does Quit end the run.
TEST(TypedCharacters, PastedTerminalStringsAreNoKeysAtAPromptOrInALine) {
  const std::string title = "\x1B]0;a title\x07";
  const std::string request = "\x1BP1$r0m\x1B\\";
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("  ");
  ASSERT_TRUE(session.waitForScreen(showsSky)) << session.dump();
  session.typeText(title + "7");
  session.typeText("1" + request + "4" + title + "\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0)) << session.dump();
}

}  // namespace
}  // namespace noctilumen::e2e
