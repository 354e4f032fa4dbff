// Every key the terminal sends is one key, on every terminal type: modified cursor and function
// keys, Shift+Tab and Alt keys each end one "Press any key to continue"; in a line they are
// ignored, never typed as text and never taken as Escape, which still erases the entry alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

class KeysOn : public testing::TestWithParam<const char*> {};

TEST_P(KeysOn, EachKeyIsOneKeyAtThePromptsAndNothingInALine) {
  TmuxSession session({.terminalType = GetParam()});
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  // One key for each prompt: the title's, the introduction's, the first view's.
  session.sendKeys({"BTab"});
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();
  session.sendKeys({"C-S-Left"});
  ASSERT_TRUE(session.waitForScreen(showsSky)) << session.dump();
  session.sendKeys({"M-F1"});
  ASSERT_TRUE(session.waitForScreen(showsMenu)) << session.dump();

  session.sendKeys({"1", "M-x", "F5", "C-Left", "S-F3", "C-F5", "S-Home", "M-Enter", "2"});
  session.typeText("\x1B[99~\x1BOz");  // sequences no terminal description lists
  session.typeText("3");
  ASSERT_TRUE(session.waitForRow(19, kActionQuestion + " 123")) << session.dump();
  session.sendKeys({"Escape"});
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return s.rowText(19) == kActionQuestion;
  })) << session.dump();
  session.typeText("14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysOn, testing::Values("tmux-256color", "vt100"),
                         [](const auto& info) {
                           return std::string{info.param} == "vt100" ? "vt100" : "tmux";
                         });

}  // namespace
}  // namespace noctilumen::e2e
