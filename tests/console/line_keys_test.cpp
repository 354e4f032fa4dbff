// What each kind of key does in a line being read: which are stored and shown, which are
// refused with a beep, which are ignored. The expected rows are the prompt, "? " and the
// characters kept, as the line reader's rules write them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoding.h"
#include "console/keys.h"
#include "control_glyphs.h"
#include "support/headless_console.h"

namespace noctilumen {
namespace {

using testing::HeadlessConsole;

const std::string kForeign = keys::extended(keys::kForeignCharacter);

struct LineCase {
  const char* name;
  std::string keys;  // ended by Enter
  std::string line;  // what the reader returns
  std::string row;   // row 1 afterwards
  int beeps;
};

void expectLines(const std::vector<LineCase>& cases) {
  for (const LineCase& test : cases) {
    SCOPED_TRACE(test.name);
    HeadlessConsole s{test.keys + "\r"};
    EXPECT_EQ(s.console.readLine("T"), test.line);
    EXPECT_EQ(s.row(1), test.row);
    EXPECT_EQ(s.face.beeps(), test.beeps);
  }
}

TEST(LineKeys, CharactersOutsideTheSetAreRefusedWithABeep) {
  expectLines({
      {"one between letters", "Ve" + kForeign + "ga", "Vega", "T? Vega", 1},
      {"one on an empty line", kForeign, "", "T?", 1},
      {"each one beeps", kForeign + "x" + kForeign + kForeign, "x", "T? x", 3},
      {"other extended keys are ignored without a beep",
       "Ve" + keys::extended(keys::kLeft) + keys::extended(keys::kF1) + "ga", "Vega", "T? Vega", 0},
  });
}

// A Tab and the other control characters are character keys: each is stored where it was typed
// and shown in one cell as its glyph (code 9 is the ring, 1 the smiling face); the item and
// number rules read a Tab as a blank.
TEST(LineKeys, ControlCharactersAreStoredAndShownWhereTyped) {
  expectLines({
      {"a Tab inside a name stays in it", "sir\tius", "sir\tius", "T? sir\tius", 0},
      {"Tabs around an item are blanks", "\tVega\t", "Vega", "T? \tVega\t", 0},
      {"Ctrl+A and Ctrl+_", "a\001\037b", "a\001\037b", "T? a\001\037b", 0},
      {"Backspace removes a Tab like any character", "ab\t\bc", "abc", "T? abc", 0},
      {"Escape erases Tabs too", "\t\tx\033y", "y", "T? y", 0},
      {"a Tab counts towards the 255", std::string(253, 'a') + "\tbc",
       std::string(253, 'a') + "\tb", "T? " + std::string(77, 'a'), 1},
  });
}

// The keys a terminal's bytes decode to, as the headless face's script.
std::string keysOf(std::string_view bytes) {
  KeyDecoder decoder;
  std::string script;
  decodeBurst(decoder, bytes, BurstEnd::closed,
              [&script](const std::string& key) { script += key; });
  return script;
}

// Each control code's glyph typed in a UTF-8 terminal is a character like a Tab: stored where
// typed as its code and shown in its cell, never ending, breaking or erasing the line.
TEST(LineKeys, AControlCodesGlyphTypedIsStoredAndShownAsThatCode) {
  for (const testing::ControlGlyph& glyph : testing::kControlGlyphs) {
    SCOPED_TRACE(glyph.utf8);
    HeadlessConsole s{keysOf("ab" + std::string{glyph.utf8} + "c\r")};
    EXPECT_EQ(s.console.readLine("T"), "ab" + std::string(1, char(glyph.code)) + "c");
    EXPECT_EQ(s.codeAt(1, 5), 'b');
    EXPECT_EQ(s.codeAt(1, 6), glyph.code);
    EXPECT_EQ(s.codeAt(1, 7), 'c');
    EXPECT_EQ(s.face.beeps(), 0);
  }
}

// The control bytes, decoded alike, are still the controls they were.
TEST(LineKeys, ControlBytesAfterGlyphsAreStillControls) {
  expectLines({
      {"the inverse bullet, then Backspace", keysOf("ab◘\x08"), "ab", "T? ab", 0},
      {"the house, then Delete", keysOf("ab⌂\x7F"), "ab", "T? ab", 0},
      {"the left arrow, then Escape", keysOf("ab←\x1B"), "", "T?", 0},
      {"the note, then Enter as LF", keysOf("ab♪\n") + "x", "ab\r", "T? ab\r", 0},
  });
  HeadlessConsole s{keysOf("ab♥\x03")};
  EXPECT_THROW(s.console.readLine("T"), BreakRequested);
  EXPECT_EQ(s.row(1), "T? ab\x03");
  EXPECT_EQ(s.row(2), "*Break*");
}

// A full line refuses characters, never Ctrl+C: "T? " and 255 letters take rows 1 to 4 (80, 80,
// 80 and 18 cells), and "*Break*" starts row 5. A 256th letter first beeps.
TEST(LineKeys, CtrlCOnAFullLineStillBreaks) {
  for (int letters : {255, 256}) {
    SCOPED_TRACE(std::to_string(letters) + " letters");
    HeadlessConsole s{std::string(letters, 'a') + "\x03"};
    EXPECT_THROW(s.console.readLine("T"), BreakRequested);
    EXPECT_EQ(s.row(4), std::string(18, 'a'));
    EXPECT_EQ(s.row(5), "*Break*");
    EXPECT_EQ(s.face.beeps(), letters - 255);
    s.console.closeConsole();
    EXPECT_EQ(s.face.lastWords(), "*Break*");
  }
}

TEST(LineKeys, TabsInANumberAreBlanks) {
  HeadlessConsole s{"1\t2\t\r"};
  EXPECT_EQ(s.console.readNumber("N"), 12.0f);
  EXPECT_EQ(s.codeAt(1, 5), '\t');
  EXPECT_EQ(s.codeAt(1, 6), '2');
}

}  // namespace
}  // namespace noctilumen
