// The terminal's description as read from the database: every escape under its own name,
// without delays, and the types the face is not to drive refused with the reason. The bytes
// are the installed descriptions', as infocmp prints them.
#include "console/terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace noctilumen {
namespace {

TerminalDescription described(const char* type) {
  std::string whyNot;
  std::optional<TerminalDescription> description = readTerminalDescription(type, whyNot);
  EXPECT_TRUE(description) << whyNot << " (ncurses-base is needed)";
  return description.value_or(TerminalDescription{});
}

using Escapes = std::vector<std::pair<Escape, std::string>>;

void expectEscapes(const TerminalDescription& description, const Escapes& expected) {
  for (const auto& [which, bytes] : expected) {
    EXPECT_EQ(description[which], bytes) << kEscapeNames[static_cast<std::size_t>(which)];
  }
}

TEST(TerminalDescription, EveryEscapeOfXtermIsReadUnderItsOwnName) {
  const TerminalDescription xterm = described("xterm-256color");
  expectEscapes(
      xterm,
      {
          {Escape::cursorAddress, "\x1B[%i%p1%d;%p2%dH"},
          {Escape::rowAddress, "\x1B[%i%p1%dd"},
          {Escape::columnAddress, "\x1B[%i%p1%dG"},
          {Escape::right, "\x1B[%p1%dC"},
          {Escape::left, "\x1B[%p1%dD"},
          {Escape::up, "\x1B[%p1%dA"},
          {Escape::down, "\x1B[%p1%dB"},
          {Escape::eraseCharacters, "\x1B[%p1%dX"},
          {Escape::repeat, "%p1%c\x1B[%p2%{1}%-%db"},
          {Escape::foreground, "\x1B[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
          {Escape::background,
           "\x1B[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
          {Escape::carriageReturn, "\r"},
          {Escape::downOne, "\n"},
          {Escape::upOne, "\x1B[A"},
          {Escape::home, "\x1B[H"},
          {Escape::leftOne, "\b"},
          {Escape::rightOne, "\x1B[C"},
          {Escape::eraseLine, "\x1B[K"},
          {Escape::eraseBelow, "\x1B[J"},
          {Escape::clearScreen, "\x1B[H\x1B[2J"},
          {Escape::attributesOff, "\x1B(B\x1B[m"},
          {Escape::bold, "\x1B[1m"},
          {Escape::blink, "\x1B[5m"},
          {Escape::alternateReady, ""},
          {Escape::alternateOn, "\x1B(0"},
          {Escape::alternateOff, "\x1B(B"},
          {Escape::alternatePairs, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
          {Escape::cursorHidden, "\x1B[?25l"},
          {Escape::cursorNormal, "\x1B[?12l\x1B[?25h"},
          {Escape::enterAlternate, "\x1B[?1049h\x1B[22;0;0t"},
          {Escape::leaveAlternate, "\x1B[?1049l\x1B[23;0;0t"},
          {Escape::keypadOff, "\x1B[?1l\x1B>"},
          {Escape::audibleBell, "\a"},
          {Escape::flash, "\x1B[?5h\x1B[?5l"},  // "$<100/>" between them, dropped
      });
  EXPECT_TRUE(xterm.erasesInColour);
  EXPECT_TRUE(xterm.autoMargins);
  EXPECT_TRUE(xterm.pendingWrap);
  EXPECT_EQ(xterm.colours, 256);
  EXPECT_EQ(xterm.pairs, 65536);
  EXPECT_TRUE(xterm.hasAlternateScreen());
  EXPECT_TRUE(xterm.drawsColours());
}

// The VT100's strings carry delays; it has no alternate screen, no colours, no cursor visibility.
TEST(TerminalDescription, TheVt100sDelaysAreDroppedAndWhatItLacksIsEmpty) {
  const TerminalDescription vt100 = described("vt100");
  expectEscapes(vt100, {
                           {Escape::cursorAddress, "\x1B[%i%p1%d;%p2%dH"},
                           {Escape::clearScreen, "\x1B[H\x1B[J"},
                           {Escape::eraseLine, "\x1B[K"},
                           {Escape::attributesOff, "\x1B[m\x0F"},
                           {Escape::alternateReady, "\x1B(B\x1B)0"},
                           {Escape::enterAlternate, ""},
                           {Escape::cursorHidden, ""},
                           {Escape::foreground, ""},
                           {Escape::flash, ""},
                       });
  EXPECT_FALSE(vt100.erasesInColour);
  EXPECT_FALSE(vt100.hasAlternateScreen());
  EXPECT_FALSE(vt100.drawsColours());
}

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
  }
}

}  // namespace
}  // namespace noctilumen
