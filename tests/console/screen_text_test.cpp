// The screen as text: each code as its glyph in UTF-8, the blanks at a row's end left out, and
// screen after screen the same text as each screen alone gives.
#include "console/screen_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace noctilumen {
namespace {

void put(TextScreen& screen, int row, int column, std::string_view codes) {
  screen.moveCursor(row, column);
  for (char code : codes) screen.putCharacter(static_cast<std::uint8_t>(code));
}

std::string textOf(const TextScreen& screen) {
  std::string text;
  ScreenTexts().append(screen, text);
  return text;
}

// The text of a screen whose one row `at` shows `line`.
std::string withRow(int at, const std::string& line) {
  return std::string(at - 1, '\n') + line + '\n' + std::string(kScreenRows - at, '\n');
}

TEST(ScreenText, EachCodeIsItsGlyphAndARowEndsAtItsLastShownCell) {
  const struct {
    const char* name;
    std::string codes;
    std::string line;
  } cases[] = {
      {"letters and a blank", "A b", "A b"},
      {"code 0 is a blank, inside the row and at its end", std::string("a\0b\0\0", 5), "a b"},
      {"a smiling face, a double corner and the house", "\x01\xC9\x7F",
       "\xE2\x98\xBA\xE2\x95\x94\xE2\x8C\x82"},
      {"the pound sign and the last code, a no-break space", "\x9C\xFF", "\xC2\xA3\xC2\xA0"},
      {"a whole row of three-byte glyphs", std::string(80, '\xCE'),
       [] {
         std::string line;
         for (int i = 0; i < 80; ++i) line += "\xE2\x95\xAC";
         return line;
       }()},
  };
  for (const auto& test : cases) {
    TextScreen screen;
    put(screen, 3, 1, test.codes);
    EXPECT_EQ(textOf(screen), withRow(3, test.line)) << test.name;
  }
}

TEST(ScreenText, ScreenAfterScreenEachRowIsAsTheScreenHasIt) {
  TextScreen screen;
  ScreenTexts texts;
  const auto next = [&texts, &screen] {
    std::string text;
    texts.append(screen, text);
    return text;
  };
  put(screen, 1, 1, "Vega");
  EXPECT_EQ(next(), withRow(1, "Vega"));
  EXPECT_EQ(next(), withRow(1, "Vega"));
  put(screen, 1, 2, "ir");
  EXPECT_EQ(next(), withRow(1, "Vira"));
  put(screen, 1, 2, "eg");
  EXPECT_EQ(next(), withRow(1, "Vega"));
  screen.clear();
  EXPECT_EQ(next(), std::string(kScreenRows, '\n'));
}

}  // namespace
}  // namespace noctilumen
