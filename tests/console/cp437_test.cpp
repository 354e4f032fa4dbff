// The code page 437 tables: every glyph shows as one plain cell, typed characters find their
// codes, and the stand-ins for terminals without Unicode keep the frames recognisable.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace noctilumen {
namespace {

// wcwidth answers for the locale in force; the program draws glyphs under a UTF-8 one.
class Utf8Locale {
 public:
  // Passing nullptr only asks for the current locale. The answer is copied into a string at once,
  // because a later setlocale call may overwrite the buffer it points to.
  Utf8Locale() : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  // A copy would put the old locale back a second time, at a moment nobody expects, so one object
  // owns the change.
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  // Runs on every way out of the test, including an early return from an ASSERT, so later tests in
  // the process see the locale they started with.
  ~Utf8Locale() { std::setlocale(LC_CTYPE, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST(Cp437, EveryCodeShowsAsOneCellWideGlyphAndNeverAsAControl) {
  Utf8Locale locale;
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_GE(glyph, U' ');
    // The check above rules out the controls below the space; this one rules out DEL and the C1
    // range, 0x7F to 0x9F.
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F);
    // wcwidth gives -1 for a character that cannot be printed and 2 for a double-width one; either
    // would shift the rest of a screen row.
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1);
    // Code 0 shows the same blank as code 32, so it is kept out of the set; otherwise code 32
    // would be reported as a duplicate.
    if (code != 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << "glyph shared by two codes";
    }
  }
  EXPECT_EQ(cp437ToUnicode(0), U' ');
}

TEST(Cp437, GlyphsOfKnownCodes) {
  const std::pair<int, char32_t> known[] = {
      {1, U'☺'},   {3, U'♥'},   {13, U'♪'},  {26, U'→'},       {31, U'▼'},  {32, U' '},
      {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},      {130, U'é'}, {155, U'¢'},
      {158, U'₧'}, {176, U'░'}, {179, U'│'}, {186, U'║'},      {187, U'╗'}, {188, U'╝'},
      {191, U'┐'}, {192, U'└'}, {196, U'─'}, {200, U'╚'},      {201, U'╔'}, {205, U'═'},
      {217, U'┘'}, {218, U'┌'}, {219, U'█'}, {224, U'α'},      {227, U'π'}, {230, U'µ'},
      {248, U'°'}, {253, U'²'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& [code, glyph] : known) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

TEST(Cp437, TypedCharactersFindTheirCodes) {
  // The round trip starts at 1 because code 0 does not survive it: its glyph is the space, which
  // leads back to 32.
  for (int code = 1; code < 256; ++code) {
    const auto found = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // An ASSERT, not an EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(found.has_value()) << "code " << code;
    EXPECT_EQ(*found, code);
  }
  EXPECT_EQ(unicodeToCp437(U' '), 32);
  EXPECT_FALSE(unicodeToCp437(U'€').has_value());
  EXPECT_FALSE(unicodeToCp437(U'ě').has_value());
  EXPECT_FALSE(unicodeToCp437(U'\U0001F600').has_value());
}

TEST(Cp437, StandInsArePrintableAsciiAndPrintableAsciiStandsForItself) {
  for (int code = 0; code < 256; ++code) {
    const FallbackGlyph glyph = fallbackGlyph(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_GE(glyph.ascii, ' ');
    EXPECT_LE(glyph.ascii, '~');
    // Codes 32 to 126 are plain ASCII already. An alternate letter of 0 says that the code has no
    // line-drawing piece.
    if (code >= 32 && code <= 126) {
      EXPECT_EQ(glyph.ascii, static_cast<char>(code));
      EXPECT_EQ(glyph.alternateLetter, 0);
    }
  }
  EXPECT_EQ(fallbackGlyph(130).ascii, 'e');
  EXPECT_EQ(fallbackGlyph(0).ascii, ' ');
}

TEST(Cp437, EveryBoxDrawingCodeHasALinePiece) {
  for (int code = 128; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    // This is Unicode's Box Drawing block. Shades and solid blocks, such as code 219 at U+2588,
    // lie beyond it and are not required to have a piece.
    if (glyph >= U'\u2500' && glyph <= U'\u257F') {
      EXPECT_NE(fallbackGlyph(static_cast<std::uint8_t>(code)).alternateLetter, 0)
          << "code " << code;
    }
  }
}

TEST(Cp437, FrameCodesFallBackToPiecesOfTheSameShape) {
  // The letters are those of the VT100 line-drawing set: l k m j corners, q x lines, t u v w n
  // tees and the cross.
  const std::pair<int, char> frames[] = {
      {179, 'x'}, {186, 'x'}, {196, 'q'}, {205, 'q'}, {218, 'l'}, {201, 'l'},
      {191, 'k'}, {187, 'k'}, {192, 'm'}, {200, 'm'}, {217, 'j'}, {188, 'j'},
      {195, 't'}, {180, 'u'}, {193, 'v'}, {194, 'w'}, {197, 'n'},
  };
  for (const auto& [code, piece] : frames) {
    EXPECT_EQ(fallbackGlyph(static_cast<std::uint8_t>(code)).alternateLetter, piece)
        << "code " << code;
  }
}

TEST(Cp437, TextsOfCodesBecomeUtf8OrPlainStandIns) {
  EXPECT_EQ(cp437TextToUtf8("Program finished."), "Program finished.");
  EXPECT_EQ(cp437TextToUtf8("\x82t\xC9\x01\x9E"), "ét╔☺₧");
  // The string is built by count because a literal holding just a zero byte would be taken as
  // empty.
  EXPECT_EQ(cp437TextToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(cp437TextToAscii("\x82t\xC9\xCD*"), "et+=*");
}

}  // namespace
}  // namespace noctilumen
