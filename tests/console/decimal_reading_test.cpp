// Decimal to float: the boundaries of the float range, then many random and halfway decimals
// against the C library's strtof and against the float halfway points worked out exactly.
#include "console/decimal_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "console/line_parsing.h"
#include "support/float_bits.h"

namespace noctilumen {
namespace {

struct DecimalCase {
  const char* digits;
  long exponent;
  float nearest;
};

// Values of the float format itself: 2^-149 is 1.40129846e-45, half of it 7.00649232e-46 (a
// tie that goes to the even float, 0); the largest float is (2 - 2^-23) 2^127, and the point
// halfway to 2^128 is 340282356779733661637539395458142568448, which rounds to 2^128.
TEST(DecimalReading, EdgesOfTheFloatRange) {
  const DecimalCase cases[] = {
      {"", 0, 0.0f},
      {"000", 5, 0.0f},
      {"1000000000000000000000000000000", -30, 1.0f},
      {"00012500", -5, 0.125f},
      {"140129846", -53, FLT_TRUE_MIN},
      {"7006492321624085354618647916449580656401309709382578858785341419448955413429303007433190"
       "94181060791015625",
       -150, 0.0f},
      {"7006492321624085354618647916449580656401309709382578858785341419448955413429303007433190"
       "941810607910156251",
       -151, FLT_TRUE_MIN},
      {"1", -46, 0.0f},
      {"11754943508222875", -54, FLT_MIN},
      {"34028234663852885981170418348451692544", 1, FLT_MAX},
      {"340282356779733661637539395458142568447", 0, FLT_MAX},
      {"340282356779733661637539395458142568448", 0, INFINITY},
      {"1", 39, INFINITY},
      {"99999", 999999, INFINITY},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(nearestFloat(c.digits, c.exponent), c.nearest) << c.digits << "e" << c.exponent;
  }
}

// Exponents of more digits than a 64-bit number holds are read as written, never wrapped round
// to a small one: 18446744073709551626 is 2^64 + 10, 9223372036854775808 is 2^63. A huge
// negative exponent is an underflow to 0, as 1e-50 is. The digits before the exponent move it
// by as many places as they have, so an exponent far beyond the float range still counts in
// full when a hundred digits bring the value back.
TEST(DecimalReading, ExponentsOfManyDigits) {
  using Outcome = NumberReading::Outcome;
  const std::string hundredZeros(100, '0');
  const struct {
    std::string typed;
    Outcome outcome;
    float value;
  } cases[] = {
      {"1e18446744073709551626", Outcome::overflow, 0},
      {"1e9223372036854775808", Outcome::overflow, 0},
      {"-1e+18446744073709551626", Outcome::overflow, 0},
      {"1e99999999999999999999", Outcome::overflow, 0},
      {"1e-18446744073709551626", Outcome::number, 0.0f},
      {"1e-9223372036854775808", Outcome::number, 0.0f},
      {"1e-99999999999999999999", Outcome::number, 0.0f},
      {"1e-50", Outcome::number, 0.0f},
      {"0e18446744073709551626", Outcome::number, 0.0f},
      {"1" + hundredZeros + "e-95", Outcome::number, 1e5f},
      {"." + hundredZeros + "1e105", Outcome::number, 1e4f},
  };
  for (const auto& c : cases) {
    const NumberReading reading = readNumberText(c.typed);
    EXPECT_EQ(reading.outcome, c.outcome) << c.typed;
    if (c.outcome == Outcome::number) {
      EXPECT_EQ(reading.value, c.value) << c.typed;
    }
  }
}

// The exact decimal of a double, from the C library's printf, whose conversion of a double
// to decimal is exact when asked for enough digits.
std::string exactDecimal(double value) {
  char text[256];
  std::snprintf(text, sizeof text, "%.170e", value);
  std::string s = text;
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  EXPECT_LT(mantissa.size(), 172u) << "not exact: " << s;
  return mantissa + s.substr(e);
}

float strtofReading(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

float randomFloatBelow2To127(std::mt19937& random) {
  std::uniform_int_distribution<std::uint32_t> bits(1, 0x7EFFFFFEu);
  return fromBits(bits(random));
}

// Exactly halfway between two floats the tie goes to the one with an even significand; just
// below it (its digits cut short) to the lower one; just above it (a 1 appended after zeros) to
// the upper.
TEST(DecimalReading, HalfwayPointsAndTheirNeighbours) {
  std::mt19937 random(1220);
  for (int i = 0; i < 20000; ++i) {
    const float lower = randomFloatBelow2To127(random);
    const float upper = std::nextafter(lower, INFINITY);
    const float even = (std::bit_cast<std::uint32_t>(lower) & 1u) == 0 ? lower : upper;
    const std::string halfway = exactDecimal((double{lower} + double{upper}) / 2);
    const std::size_t e = halfway.find('e');
    const std::string cut = halfway.substr(0, std::min<std::size_t>(e, 20)) + halfway.substr(e);
    const std::string above =
        halfway.substr(0, e) + (e > 1 ? "" : ".") + "00000000000000000001" + halfway.substr(e);
    EXPECT_EQ(readNumberText(halfway).value, even) << halfway;
    if (cut != halfway) {
      EXPECT_EQ(readNumberText(cut).value, lower) << cut;
    }
    EXPECT_EQ(readNumberText(above).value, upper) << above;
  }
}

// Long decimals of any size, and short ones of the size the star table and users write (up to
// eight digits, within ten powers of ten), which take another way through the conversion.
std::string randomDecimal(std::mt19937& random, bool isShort) {
  std::uniform_int_distribution<int> length(1, isShort ? 8 : 40);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(isShort ? -10 : -90, isShort ? 10 : 40);
  std::string text;
  const int digits = length(random);
  const int point = std::uniform_int_distribution<int>(0, digits)(random);
  for (int i = 0; i < digits; ++i) {
    if (i == point) text.push_back('.');
    text.push_back(static_cast<char>('0' + digit(random)));
  }
  return text + "e" + std::to_string(exponent(random));
}

TEST(DecimalReading, RandomDecimalsAsTheCLibraryReadsThem) {
  std::mt19937 random(2026);
  for (int i = 0; i < 200000; ++i) {
    const std::string text = randomDecimal(random, i % 2 == 1);
    const float expected = strtofReading(text);
    const NumberReading reading = readNumberText(text);
    if (expected >= 0x1p127f) {
      EXPECT_EQ(reading.outcome, NumberReading::Outcome::overflow) << text;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value), std::bit_cast<std::uint32_t>(expected))
          << text;
    }
  }
}

}  // namespace
}  // namespace noctilumen
