// The texts the terminal face prepares and reads: capabilities without delays, its message in
// lines that fit a narrow window, and the terminal's cursor report.
#include "console/face_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace noctilumen {
namespace {

// A delay mark runs from "$<" to ">" and may hold "*" or "/" after the number. Marks are removed
// wherever they stand, and one without its ">" is left as text.
TEST(FaceText, DelaysAreTakenOutOfCapabilities) {
  const struct {
    std::string capability, expected;
  } cases[] = {
      {"\x1B[?25h", "\x1B[?25h"},
      {"\x1B[5m$<2>", "\x1B[5m"},
      {"$<100/>\x1B[H\x1B[J$<50*>", "\x1B[H\x1B[J"},
      {"a$<unterminated", "a$<unterminated"},
      {"", ""},
  };
  for (const auto& test : cases) EXPECT_EQ(withoutPadding(test.capability), test.expected);
}

// "one two" is exactly 7 characters, so it fits a width of 7 but is split at 6. A word longer than
// the width gets a line to itself, uncut, and an empty text still gives one empty line.
TEST(FaceText, WordsAreWrappedToTheWidthWithoutCuttingOne) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> expected;
  } cases[] = {
      {"one two three", 80, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 6, {"one", "two", "three"}},
      {"enormous word", 4, {"enormous", "word"}},
      {"", 10, {""}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(wrapWords(test.text, test.width), test.expected) << test.text << " in " << test.width;
  }
}

// Both numbers must be present. In the third case the Up key's sequence is passed over and the
// first of two reports wins, giving row 12, column 40.
TEST(FaceText, TheFirstWholeCursorReportIsFound) {
  const struct {
    std::string bytes;
    std::optional<CursorPosition> expected;
  } cases[] = {
      {"\x1B[1;80R", CursorPosition{1, 80}},
      {"typed ahead\x1B[24;1R", CursorPosition{24, 1}},
      {"\x1B[A\x1B[12;40R\x1B[3;3R", CursorPosition{12, 40}},
      {"\x1B[12;40", std::nullopt},
      {"\x1B[12R", std::nullopt},
      {"\x1B[;5R", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases) EXPECT_EQ(findCursorReport(test.bytes), test.expected);
}

}  // namespace
}  // namespace noctilumen
