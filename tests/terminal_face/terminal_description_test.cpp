// The terminal's description as read from the database: every string under its own name,
// without delays, and the types the face is not to drive refused with the reason. The bytes
// are the installed descriptions', as infocmp prints them.
#include "console/terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal_face/terminal_type.h"

namespace noctilumen {
namespace {

using Strings = std::vector<std::pair<Capability, std::string>>;

void expectStrings(const TerminalDescription& description, const Strings& expected) {
  for (const auto& [which, bytes] : expected) {
    EXPECT_EQ(description[which], bytes) << static_cast<int>(which);
  }
}

TEST(TerminalDescription, EveryStringOfXtermIsReadUnderItsOwnName) {
  const TerminalDescription& xterm = descriptionOf("xterm-256color");
  expectStrings(
      xterm, {
                 {Capability::cursorAddress, "\x1B[%i%p1%d;%p2%dH"},
                 {Capability::rowAddress, "\x1B[%i%p1%dd"},
                 {Capability::columnAddress, "\x1B[%i%p1%dG"},
                 {Capability::right, "\x1B[%p1%dC"},
                 {Capability::left, "\x1B[%p1%dD"},
                 {Capability::up, "\x1B[%p1%dA"},
                 {Capability::down, "\x1B[%p1%dB"},
                 {Capability::eraseCharacters, "\x1B[%p1%dX"},
                 {Capability::repeat, "%p1%c\x1B[%p2%{1}%-%db"},
                 {Capability::foreground,
                  "\x1B[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
                 {Capability::background,
                  "\x1B[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
                 {Capability::carriageReturn, "\r"},
                 {Capability::downOne, "\n"},
                 {Capability::upOne, "\x1B[A"},
                 {Capability::home, "\x1B[H"},
                 {Capability::leftOne, "\b"},
                 {Capability::rightOne, "\x1B[C"},
                 {Capability::eraseLine, "\x1B[K"},
                 {Capability::eraseBelow, "\x1B[J"},
                 {Capability::clearScreen, "\x1B[H\x1B[2J"},
                 {Capability::attributesOff, "\x1B(B\x1B[m"},
                 {Capability::bold, "\x1B[1m"},
                 {Capability::blink, "\x1B[5m"},
                 {Capability::alternateReady, ""},
                 {Capability::alternateOn, "\x1B(0"},
                 {Capability::alternateOff, "\x1B(B"},
                 {Capability::lineDrawing, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
                 {Capability::cursorHidden, "\x1B[?25l"},
                 {Capability::cursorNormal, "\x1B[?12l\x1B[?25h"},
                 {Capability::enterAlternate, "\x1B[?1049h\x1B[22;0;0t"},
                 {Capability::leaveAlternate, "\x1B[?1049l\x1B[23;0;0t"},
                 {Capability::keypadOff, "\x1B[?1l\x1B>"},
                 {Capability::bell, "\a"},
                 {Capability::flash, "\x1B[?5h\x1B[?5l"},  // "$<100/>" between them, dropped
             });
  EXPECT_TRUE(xterm.erasesInColour);
  EXPECT_TRUE(xterm.autoMargins);
  EXPECT_TRUE(xterm.pendingWrap);
  EXPECT_EQ(xterm.colours, 256);
  EXPECT_EQ(xterm.pairs, 65536);
}

// The VT100's strings carry delays; it has no alternate screen, no colours, no cursor visibility.
TEST(TerminalDescription, TheVt100sDelaysAreDroppedAndWhatItLacksIsEmpty) {
  const TerminalDescription& vt100 = descriptionOf("vt100");
  expectStrings(vt100, {
                           {Capability::cursorAddress, "\x1B[%i%p1%d;%p2%dH"},
                           {Capability::clearScreen, "\x1B[H\x1B[J"},
                           {Capability::eraseLine, "\x1B[K"},
                           {Capability::attributesOff, "\x1B[m\x0F"},
                           {Capability::alternateReady, "\x1B(B\x1B)0"},
                           {Capability::enterAlternate, ""},
                           {Capability::cursorHidden, ""},
                           {Capability::foreground, ""},
                           {Capability::flash, ""},
                       });
  EXPECT_FALSE(vt100.erasesInColour);
  EXPECT_EQ(vt100.colours, -1);
}

// The library keeps a description even of a type it refuses: it is let go all the same, so that
// the next read leaves it unreachable (the sanitizer build's leak check sees one kept).
TEST(TerminalDescription, ATypeTheFaceCannotDriveIsRefusedWithTheReason) {
  const struct {
    const char* type;
    std::string why;
  } cases[] = {
      {"no-such-terminal-type", "the terminal type 'no-such-terminal-type' is not known"},
      {"lpr", "the terminal type 'lpr' is a hard-copy terminal"},
  };
  for (const auto& test : cases) {
    std::string whyNot;
    EXPECT_FALSE(readTerminalDescription(test.type, whyNot)) << test.type;
    EXPECT_EQ(whyNot, test.why);
    std::string none;
    EXPECT_TRUE(readTerminalDescription("vt100", none)) << none;
  }
}

}  // namespace
}  // namespace noctilumen
