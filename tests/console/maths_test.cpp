// Sine, cosine and arctangent: the hardest arguments, the signs and limits, and a sample
// against the C library's long double functions.
#include "console/maths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>

#include "support/float_bits.h"

namespace noctilumen {
namespace {

struct HardCase {
  float (*function)(float);
  const char* name;
  float argument;
  float correct;
};

// The arguments whose exact value lies nearest to the middle of two floats, as an exhaustive
// scan against a 200-bit MPFR reference listed them (tools/maths_scan.txt); each correctly
// rounded value checked again with Python's mpmath at 300 bits. The first of sine and of
// arctangent are the two where the double evaluation alone gives the neighbouring float.
const HardCase kHardCases[] = {
    {sine, "sine", 0x1.33333p+13f, -0x1.63f4bap-2f},
    {sine, "sine", 0x1.e35bc6p+7f, 0x1.c5b4acp-3f},
    {sine, "sine", 0x1.e7061ep-2f, 0x1.d4de8ap-2f},
    {sine, "sine", 0x1.9eab2ep-4f, 0x1.9df5f2p-4f},
    {sine, "sine", 0x1.41f49cp+0f, 0x1.e71962p-1f},
    {cosine, "cosine", 0x1.20ffccp-7f, 0x1.fffae8p-1f},
    {cosine, "cosine", 0x1.a8872ap-11f, 0x1.fffff6p-1f},
    {cosine, "cosine", 0x1.8f219cp+5f, 0x1.dc9802p-1f},
    {cosine, "cosine", 0x1.544ce4p+0f, 0x1.e9cb66p-3f},
    {cosine, "cosine", 0x1.bf4e1cp-3f, 0x1.f3d62p-1f},
    {arctangent, "arctangent", 0x1.1ad646p-4f, 0x1.1a6386p-4f},
    {arctangent, "arctangent", 0x1.f83792p-9f, 0x1.f836fp-9f},
    {arctangent, "arctangent", 0x1.e00a3p+25f, 0x1.921fb6p+0f},
    {arctangent, "arctangent", 0x1.e00a2ep+25f, 0x1.921fb4p+0f},
    {arctangent, "arctangent", 0x1.6afe3ap+1f, 0x1.3b5652p+0f},
    {arctangent, "arctangent", 0x1.c0db62p-2f, 0x1.a70702p-2f},
};

// Near 2^20, the top of the reduction's range, the argument less a multiple of pi/2 formed from
// only the first two parts of pi/2 is off by up to 1.4e-15. A scan of every float below 2^20
// found these four, all beyond 875,000, the only ones whose float value that changes: they
// need the third part. Each value from Python's mpmath at 400 bits, rounded to 24 bits.
const HardCase kTopOfTheReduction[] = {
    {sine, "sine", 0x1.ab7974p+19f, 0x1.d60a1ep-13f},
    {sine, "sine", 0x1.cf9736p+19f, 0x1.93bf0ap-2f},
    {cosine, "cosine", 0x1.f2b958p+19f, 0x1.d435e6p-12f},
    {sine, "sine", 0x1.fa4b8ep+19f, -0x1.663d8ap-2f},
};

void expectCorrectlyRoundedOnBothSides(std::span<const HardCase> cases) {
  for (const HardCase& c : cases) {
    EXPECT_EQ(c.function(c.argument), c.correct) << c.name << " " << std::hexfloat << c.argument;
    const float mirrored = c.function == cosine ? c.correct : -c.correct;
    EXPECT_EQ(c.function(-c.argument), mirrored) << c.name << " " << std::hexfloat << -c.argument;
  }
}

TEST(Maths, HardestArgumentsGiveTheCorrectlyRoundedValueOnBothSides) {
  expectCorrectlyRoundedOnBothSides(kHardCases);
}

TEST(Maths, ArgumentsNearTheTopOfTheReductionNeedAllOfPiOverTwo) {
  expectCorrectlyRoundedOnBothSides(kTopOfTheReduction);
}

TEST(Maths, ZerosInfinitiesAndNotANumber) {
  EXPECT_TRUE(std::signbit(sine(-0.0f)) && sine(-0.0f) == 0.0f);
  EXPECT_FALSE(std::signbit(sine(0.0f)));
  EXPECT_EQ(cosine(-0.0f), 1.0f);
  EXPECT_TRUE(std::signbit(arctangent(-0.0f)) && arctangent(-0.0f) == 0.0f);
  EXPECT_EQ(arctangent(INFINITY), 0x1.921fb6p+0f);  // pi/2 rounds up to 1.5707964
  EXPECT_EQ(arctangent(-INFINITY), -0x1.921fb6p+0f);
  EXPECT_EQ(arctangent(FLT_MAX), 0x1.921fb6p+0f);
  EXPECT_EQ(arctangent(FLT_TRUE_MIN), FLT_TRUE_MIN);
  EXPECT_TRUE(std::isnan(arctangent(NAN)));
  // The float nearest pi: its sine is pi minus that float, -8.742278e-8.
  EXPECT_EQ(sine(0x1.921fb6p+1f), -0x1.777a5cp-24f);
  EXPECT_EQ(cosine(0x1.921fb6p+0f), -0x1.777a5cp-25f);
}

// How far a long double value lies from the middle of its nearest float and the neighbour on
// its side, relative to that middle.
long double distanceFromMiddle(long double value) {
  const float nearest = static_cast<float>(value);
  const float neighbour = std::nextafter(nearest, value >= nearest ? INFINITY : -INFINITY);
  const long double middle = (static_cast<long double>(nearest) + neighbour) / 2;
  return std::fabs(value - middle) / std::fabs(middle);
}

// A sample of the exhaustive scan that runs everywhere: where the long double value is
// clearly on one side of a rounding boundary, its rounding is the correctly rounded float.
TEST(Maths, RandomArgumentsAgreeWithLongDoubleRounded) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is no more precise than double here";
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> angle(-6.2831855f, 6.2831855f);
  std::uniform_int_distribution<int> exponent(-60, 60);
  const auto check = [](const char* name, float (*function)(float),
                        long double (*reference)(long double), float x) {
    const long double exact = reference(x);
    if (distanceFromMiddle(exact) < 0x1p-40L) return;  // left to the exhaustive scan
    EXPECT_EQ(function(x), static_cast<float>(exact)) << name << " " << std::hexfloat << x;
  };
  for (int i = 0; i < 100000; ++i) {
    const float x = angle(random);
    check("sine", sine, sinl, x);
    check("cosine", cosine, cosl, x);
    check("arctangent", arctangent, atanl, std::ldexp(x, exponent(random)));
  }
}

}  // namespace
}  // namespace noctilumen
