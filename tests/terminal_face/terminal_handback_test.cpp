// The hand-over bytes for each way the terminal is found and each thing that happens, written
// out by hand from xterm's and the VT100's descriptions.
#include "console/terminal/terminal_handback.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace noctilumen {
namespace {

TerminalDescription describedBy(std::initializer_list<std::pair<Capability, std::string>> strings) {
  TerminalDescription description;
  for (const auto& [which, bytes] : strings) {
    description.strings[static_cast<std::size_t>(which)] = bytes;
  }
  return description;
}

// xterm-256color's strings, as infocmp prints them (without the title stack's save and restore).
const TerminalDescription kXterm = describedBy({
    {Capability::enterAlternate, "\x1B[?1049h"},
    {Capability::leaveAlternate, "\x1B[?1049l"},
    {Capability::clearScreen, "\x1B[H\x1B[2J"},
    {Capability::cursorHidden, "\x1B[?25l"},
    {Capability::cursorNormal, "\x1B[?12l\x1B[?25h"},
    {Capability::attributesOff, "\x1B(B\x1B[m"},
    {Capability::keypadOff, "\x1B[?1l\x1B>"},
});
// vt100's: no alternate screen, no cursor visibility.
const TerminalDescription kVt100 = describedBy({
    {Capability::clearScreen, "\x1B[H\x1B[J"},
    {Capability::attributesOff, "\x1B[m\x0F"},
    {Capability::keypadOff, "\x1B[?1l\x1B>"},
});

const std::string kShellLine = "\x1B[19;1H";
const std::string kWords = "Program finished.";

TEST(TerminalHandback, TheEndLeavesTheWordsOnceOnWhicheverScreenShows) {
  const struct {
    const char* name;
    const TerminalDescription& terminal;
    RunEnding ending;
    std::string expected;
  } cases[] = {
      // Erased before leaving: if the alternate screen is ignored, the words still come once.
      {"alternate screen, shown, words",
       kXterm,
       {true, kWords, kShellLine},
       "\x1B(B\x1B[m\x1B[H\x1B[2J\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l" + kWords + "\r\n"},
      {"alternate screen, window too small, words",
       kXterm,
       {false, "*Break*", kShellLine},
       "\x1B(B\x1B[m\x1B[H\x1B[2J\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l*Break*\r\n"},
      {"alternate screen, cut short",
       kXterm,
       {true, "", kShellLine},
       "\x1B(B\x1B[m\x1B[H\x1B[2J\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l"},
      // The program's screen stays, its words on it: the shell goes on below them.
      {"no alternate screen, shown, words",
       kVt100,
       {true, kWords, kShellLine},
       kShellLine + "\x1B[m\x0F\x1B[?1l\x1B>"},
      {"no alternate screen, shown, cut short",
       kVt100,
       {true, "", kShellLine},
       kShellLine + "\x1B[m\x0F\x1B[?1l\x1B>"},
      // Only the request to enlarge was showing: erased, and the words written.
      {"no alternate screen, too small, words",
       kVt100,
       {false, "*Break*", kShellLine},
       "\x1B[m\x0F\x1B[H\x1B[J\x1B[?1l\x1B>*Break*\r\n"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(endingBytes(test.terminal, test.ending), test.expected) << test.name;
  }
}

TEST(TerminalHandback, ASuspensionHandsOverOnceAndTheResumeTakesTheScreenBack) {
  const std::string bottom = "\x1B[25;1H";
  EXPECT_EQ(suspensionBytes(kXterm, bottom),
            bottom + "\x1B(B\x1B[m\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l");
  EXPECT_EQ(suspensionBytes(kVt100, bottom), bottom + "\x1B[m\x0F\x1B[?1l\x1B>");
  EXPECT_EQ(resumeBytes(kXterm, false), "\x1B[?1049h\x1B[?25l");
  EXPECT_EQ(resumeBytes(kXterm, true), "\x1B[?1049h\x1B[?12l\x1B[?25h");
  EXPECT_EQ(resumeBytes(kVt100, false), "");
}

// The crash path writes these: everything undone, the screen erased.
TEST(TerminalHandback, TheRestoreUndoesEveryChangeInOrder) {
  EXPECT_EQ(restoreBytes(kXterm, false),
            "\x1B(B\x1B[m\x1B[H\x1B[2J\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l");
  EXPECT_EQ(restoreBytes(kXterm, true), "\x1B(B\x1B[m\x1B[?12l\x1B[?25h\x1B[?1l\x1B>\x1B[?1049l");
}

}  // namespace
}  // namespace noctilumen
