// The description as the program reads it: the strings without their delays, the flags and
// numbers, and the reasons a type is refused.
#include "console/terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <string>

namespace noctilumen {
namespace {

// The figures are those of `infocmp -1` for each type (ncurses-base).
TEST(TerminalDescription, ReadsWhatTheProgramUses) {
  std::string whyNot;
  const std::optional<TerminalDescription> xterm =
      readTerminalDescription("xterm-256color", whyNot);
  ASSERT_TRUE(xterm) << whyNot;
  EXPECT_EQ((*xterm)[Capability::cursorAddress], "\x1B[%i%p1%d;%p2%dH");
  EXPECT_EQ((*xterm)[Capability::repeat], "%p1%c\x1B[%p2%{1}%-%db");
  EXPECT_EQ((*xterm)[Capability::enterAlternate], "\x1B[?1049h\x1B[22;0;0t");
  EXPECT_EQ((*xterm)[Capability::upOne], "\x1B[A");
  EXPECT_TRUE(xterm->erasesInColour && xterm->autoMargins && xterm->pendingWrap);
  EXPECT_EQ(xterm->colours, 256);

  const std::optional<TerminalDescription> vt100 = readTerminalDescription("vt100", whyNot);
  ASSERT_TRUE(vt100) << whyNot;
  EXPECT_EQ((*vt100)[Capability::cursorAddress], "\x1B[%i%p1%d;%p2%dH");  // without $<5>
  EXPECT_EQ((*vt100)[Capability::clearScreen], "\x1B[H\x1B[J");           // without $<50>
  EXPECT_EQ((*vt100)[Capability::foreground], "");
  EXPECT_EQ((*vt100)[Capability::cursorHidden], "");
  EXPECT_FALSE(vt100->erasesInColour);
  EXPECT_EQ(vt100->colours, -1);
}

TEST(TerminalDescription, AnUnknownTypeIsRefusedWithItsName) {
  std::string whyNot;
  EXPECT_FALSE(readTerminalDescription("no-such-terminal-type", whyNot));
  EXPECT_EQ(whyNot, "the terminal type 'no-such-terminal-type' is not known");
}

}  // namespace
}  // namespace noctilumen
