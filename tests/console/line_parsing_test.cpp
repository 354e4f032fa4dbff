// The number and item rules of the line reader, as tables of typed lines.
#include "console/line_parsing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "support/headless_console.h"

namespace noctilumen {
namespace {

using Outcome = NumberReading::Outcome;

// One typed line and what readNumberText must make of it. The value counts only where the outcome
// is a number; rows that expect a refusal carry 0 as filler.
struct NumberCase {
  const char* typed;
  Outcome outcome;
  float value;
};

class ReadingNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadingNumbers, GivesTheNearestFloatOrRefuses) {
  const NumberCase& c = GetParam();
  const NumberReading reading = readNumberText(c.typed);
  // The typed text is printed in quotes so that a failing row of blanks can be told from the empty
  // one.
  EXPECT_EQ(reading.outcome, c.outcome) << '"' << c.typed << '"';
  if (c.outcome == Outcome::number) {
    // The match is exact, with no tolerance: "\t.1" and "0.100000001" must both give the very
    // float 0.1f. A zero of either sign passes, since -0.0f equals 0.0f.
    EXPECT_EQ(reading.value, c.value) << '"' << c.typed << '"';
  }
}

// A value too small for a float, such as 1e-50, becomes 0 and is not refused. The upper limit lies
// below the type's own: 1.71e38 would fit in a float, which reaches about 3.4e38, yet it
// overflows. The hexadecimal, inf and nan forms, which the C library's strtof accepts, are not
// numbers here.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingNumbers,
    ::testing::Values(
        NumberCase{"", Outcome::number, 0.0f}, NumberCase{"   ", Outcome::number, 0.0f},
        NumberCase{" 7 ", Outcome::number, 7.0f}, NumberCase{"1e3", Outcome::number, 1000.0f},
        NumberCase{"1E+3", Outcome::number, 1000.0f}, NumberCase{"25e-1", Outcome::number, 2.5f},
        NumberCase{"-.5", Outcome::number, -0.5f}, NumberCase{"+4.9", Outcome::number, 4.9f},
        NumberCase{"5.", Outcome::number, 5.0f},
        NumberCase{"1 2", Outcome::number, 12.0f},  // blanks anywhere are ignored
        NumberCase{"\t.1", Outcome::number, 0.1f}, NumberCase{"0.100000001", Outcome::number, 0.1f},
        NumberCase{"-0", Outcome::number, 0.0f}, NumberCase{"1e-50", Outcome::number, 0.0f},
        NumberCase{"1.7e38", Outcome::number, 1.7e38f}, NumberCase{"12abc", Outcome::notANumber, 0},
        NumberCase{"abc", Outcome::notANumber, 0}, NumberCase{"1,2", Outcome::notANumber, 0},
        NumberCase{"1.2.3", Outcome::notANumber, 0}, NumberCase{".", Outcome::notANumber, 0},
        NumberCase{"-", Outcome::notANumber, 0}, NumberCase{"1e", Outcome::notANumber, 0},
        NumberCase{"e5", Outcome::notANumber, 0}, NumberCase{"--1", Outcome::notANumber, 0},
        NumberCase{"0x10", Outcome::notANumber, 0}, NumberCase{"inf", Outcome::notANumber, 0},
        NumberCase{"nan", Outcome::notANumber, 0}, NumberCase{"1.71e38", Outcome::overflow, 0},
        NumberCase{"-2e38", Outcome::overflow, 0}, NumberCase{"1e39", Outcome::overflow, 0},
        NumberCase{"1e99999", Outcome::overflow, 0}));

// The largest magnitude taken is the float just below 2 to the 127th, 1.70141173e38 (bits
// 0x7EFFFFFF, exactly 2^127 - 2^103); a line whose nearest float is 2^127 itself, or more, is
// an overflow. Halfway between the two, the tie goes to the even one, 2^127.
constexpr float kLargestTaken = std::bit_cast<float>(std::uint32_t{0x7EFFFFFF});

// Floats just below 2^127 are 2^103 apart, so the halfway point is 2^127 - 2^102, about
// 1.70141178389867e38. 1.7014117838e38 lies under it and rounds down to a taken value;
// 1.7014117839e38 lies over it and overflows.
INSTANTIATE_TEST_SUITE_P(
    LargestMagnitude, ReadingNumbers,
    ::testing::Values(
        NumberCase{"1.70141173e38", Outcome::number, kLargestTaken},
        NumberCase{"-1.70141173e38", Outcome::number, -kLargestTaken},
        NumberCase{"170141173319264429905852091742258462720", Outcome::number, kLargestTaken},
        NumberCase{"1.7014117838e38", Outcome::number, kLargestTaken},
        NumberCase{"1.7014117839e38", Outcome::overflow, 0},
        NumberCase{"170141178389866830818769697729071284224", Outcome::overflow, 0},  // halfway
        NumberCase{"1.7014118e38", Outcome::overflow, 0},
        NumberCase{"-1.7014118e38", Outcome::overflow, 0},
        NumberCase{"170141183460469231731687303715884105728", Outcome::overflow, 0}));  // 2^127

TEST(ReadingNumbers, TwoToThe127thIsAnOverflowOnTheScreenAndTheFloatBelowIsTaken) {
  // Two answers are scripted because a refused line makes readNumber ask again: the first takes
  // rows 1 to 3 with its messages, and the second is returned from row 4.
  testing::HeadlessConsole s{"1.7014118e38\r1.70141173e38\r"};
  EXPECT_EQ(s.console.readNumber("N"), kLargestTaken);
  EXPECT_EQ(s.rows(1, 4), "N? 1.7014118e38\nOverflow\n?Redo from start\nN? 1.70141173e38");
}

TEST(ReadingNumbers, NegativeZeroAndNegativeValuesKeepTheirSign) {
  EXPECT_TRUE(std::signbit(readNumberText("-0.25").value));
  EXPECT_EQ(readNumberText("-360.5").value, -360.5f);
}

struct ItemCase {
  const char* typed;
  bool isItem;
  const char* item;
};

class ReadingItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ReadingItems, TrimsOrTakesTheQuotedText) {
  const ItemCase& c = GetParam();
  const auto item = readItemText(c.typed);
  // This must be an ASSERT: it ends the test on a mismatch, so the dereference below never meets
  // an empty optional.
  ASSERT_EQ(item.has_value(), c.isItem) << '"' << c.typed << '"';
  if (c.isItem) {
    EXPECT_EQ(*item, c.item);
  }
}

// Unquoted text loses its outer blanks, keeps its inner ones and its case, and is refused if it
// holds a comma. Quotes protect commas and blanks; a missing closing quote takes all up to the
// line's end, trailing blank included. After a closing quote, a letter or a comma refuses the
// line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingItems,
    ::testing::Values(ItemCase{"  Sirius  ", true, "Sirius"}, ItemCase{"", true, ""},
                      ItemCase{"   ", true, ""}, ItemCase{"q Car", true, "q Car"},
                      ItemCase{"sirius", true, "sirius"}, ItemCase{"Al Na'ir", true, "Al Na'ir"},
                      ItemCase{"a,b", false, ""}, ItemCase{",", false, ""},
                      ItemCase{"\"a, b\"", true, "a, b"}, ItemCase{"  \" lead\"  ", true, " lead"},
                      ItemCase{"\"open to the end ", true, "open to the end "},
                      ItemCase{"\"x\"y", false, ""}, ItemCase{"\"x\",y", false, ""},
                      ItemCase{"\"\"", true, ""}));

}  // namespace
}  // namespace noctilumen
