// Sine, cosine and arctangent evaluated in double precision by the program's own series, with
// no call to the C library's, and rounded once to float; the few arguments whose double value
// falls on the wrong side of a float rounding boundary are corrected from a table. An
// exhaustive run of tools/maths_scan over every argument of the proven range against a
// 200-bit reference found those arguments and checks the result.
#include "console/maths.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <span>

// Each double operation must be rounded to double as written (no x87 excess precision), or the
// bits would depend on the compiler and the machine.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

namespace noctilumen {
namespace {

// pi/2 in three parts: the first two of 33 bits, so that k times either is exact for k below
// 2^20, the third the next 53 bits. 2/pi rounded to double.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// The largest argument the reduction keeps exact.
constexpr float kReductionLimit = 0x1p20f;

// pi/2 as a double and the rest.
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54;

// Taylor coefficients, each 1/n! (or 1/n for the arctangent) rounded to double, alternating.
constexpr double kSineTerms[] = {
    -0x1.5555555555555p-3,  0x1.1111111111111p-7,   -0x1.a01a01a01a01ap-13,
    0x1.71de3a556c734p-19,  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
    -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49,  -0x1.2f49b46814157p-57};
constexpr double kCosineTerms[] = {-0x1p-1,
                                   0x1.5555555555555p-5,
                                   -0x1.6c16c16c16c17p-10,
                                   0x1.a01a01a01a01ap-16,
                                   -0x1.27e4fb7789f5cp-22,
                                   0x1.1eed8eff8d898p-29,
                                   -0x1.93974a8c07c9dp-37,
                                   0x1.ae7f3e733b81fp-45,
                                   -0x1.6827863b97d97p-53,
                                   0x1.e542ba4020225p-62};
constexpr double kArctangentTerms[] = {
    -0x1.5555555555555p-2, 0x1.999999999999ap-3, -0x1.2492492492492p-3, 0x1.c71c71c71c71cp-4,
    -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4, -0x1.1111111111111p-4};

// arctan(k/8) for k = 0 to 8, as a double and the rest.
constexpr double kEighthsHigh[] = {0.0,
                                   0x1.fd5ba9aac2f6ep-4,
                                   0x1.f5b75f92c80ddp-3,
                                   0x1.6f61941e4def1p-2,
                                   0x1.dac670561bb4fp-2,
                                   0x1.1e00babdefeb4p-1,
                                   0x1.4978fa3269ee1p-1,
                                   0x1.700a7c5784634p-1,
                                   0x1.921fb54442d18p-1};
constexpr double kEighthsLow[] = {0.0,
                                  -0x1.cd37686760c17p-59,
                                  0x1.8ab6e3cf7afbdp-57,
                                  -0x1.c63aae6f6e918p-56,
                                  0x1.a2b7f222f65e2p-56,
                                  -0x1.928df287a668fp-58,
                                  0x1.2419a87f2a458p-56,
                                  -0x1.8c34d25aadef6p-56,
                                  0x1.1a62633145c07p-55};

// An argument whose double value rounds to the wrong float, with the correctly rounded value.
struct Exception {
  float argument;
  float value;
};

// Every one that tools/maths_scan found (its output is tools/maths_scan.txt), by argument. The
// double value lies within 2^-54 of the middle of two floats there, the evaluation's own error.
constexpr std::array<Exception, 1> kSineExceptions{{{0x1.33333p+13f, -0x1.63f4bap-2f}}};
constexpr std::array<Exception, 0> kCosineExceptions{};
constexpr std::array<Exception, 1> kArctangentExceptions{{{0x1.1ad646p-4f, 0x1.1a6386p-4f}}};

float corrected(std::span<const Exception> table, float x, double value) {
  const auto found = std::lower_bound(table.begin(), table.end(), x,
                                      [](const Exception& e, float a) { return e.argument < a; });
  if (found != table.end() && found->argument == x) return found->value;
  return static_cast<float>(value);
}

double series(std::span<const double> terms, double z) {
  double sum = 0.0;
  // Horner's rule from the highest term down (by index: the web build's library has no
  // std::views::reverse, and clang-tidy asks a loop over iterators to be one over the range).
  for (std::size_t i = terms.size(); i > 0; --i) sum = terms[i - 1] + z * sum;
  return sum;
}

// sin r and cos r for |r| a little beyond pi/4.
double sineSeries(double r) { return r + r * (r * r * series(kSineTerms, r * r)); }
double cosineSeries(double r) { return 1.0 + r * r * series(kCosineTerms, r * r); }

// x = k pi/2 + r with |r| <= pi/4 (and a hair), for 0 <= x < 2^20; quadrant is k mod 4.
struct Reduced {
  double r;
  int quadrant;
};

Reduced reduceByQuarterTurns(float x) {
  // x is never negative, and either whole number beside an exact half serves: r may pass pi/4.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  const double k = static_cast<double>(static_cast<long>(x * kTwoOverPi + 0.5));
  // x - k kHalfPi1 is exact (both are multiples of 2^-32 and close), so are both products.
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {r, static_cast<int>(static_cast<long>(k) % 4)};
}

// sin x for 0 <= x < 2^20, in double.
double sineOfNonNegative(float x) {
  const Reduced reduced = reduceByQuarterTurns(x);
  switch (reduced.quadrant) {
    case 0:
      return sineSeries(reduced.r);
    case 1:
      return cosineSeries(reduced.r);
    case 2:
      return -sineSeries(reduced.r);
    default:
      return -cosineSeries(reduced.r);
  }
}

double cosineOfNonNegative(float x) {
  const Reduced reduced = reduceByQuarterTurns(x);
  switch (reduced.quadrant) {
    case 0:
      return cosineSeries(reduced.r);
    case 1:
      return -sineSeries(reduced.r);
    case 2:
      return -cosineSeries(reduced.r);
    default:
      return sineSeries(reduced.r);
  }
}

// arctan y for 0 <= y <= 1 as high + low: arctan(k/8) + arctan((y - k/8) / (1 + y k/8)) with k
// the nearest eighth, so the series runs over at most 1/16. y - k/8 is exact.
struct Split {
  double high;
  double low;
};

Split arctangentOfAtMostOne(double y) {
  // y is never negative, and either eighth beside an exact sixteenth leaves |y - c| <= 1/16.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  const int k = static_cast<int>(y * 8.0 + 0.5);
  const double c = k * 0.125;
  const double t = (y - c) / (1.0 + y * c);
  const double arctanT = t + t * (t * t * series(kArctangentTerms, t * t));
  return {kEighthsHigh[k], kEighthsLow[k] + arctanT};
}

double arctangentOfNonNegative(float x) {
  if (x <= 1.0f) {
    const Split a = arctangentOfAtMostOne(x);
    return a.high + a.low;
  }
  // arctan x = pi/2 - arctan(1/x).
  const Split a = arctangentOfAtMostOne(1.0 / x);
  return (kHalfPiHigh - a.high) + (kHalfPiLow - a.low);
}

}  // namespace

float sine(float x) {
  const float magnitude = std::abs(x);
  // Beyond the reduction's range, where the program never goes, the library's sine serves.
  if (!(magnitude < kReductionLimit)) return static_cast<float>(std::sin(static_cast<double>(x)));
  const float value = corrected(kSineExceptions, magnitude, sineOfNonNegative(magnitude));
  return std::signbit(x) ? -value : value;
}

float cosine(float x) {
  const float magnitude = std::abs(x);
  if (!(magnitude < kReductionLimit)) return static_cast<float>(std::cos(static_cast<double>(x)));
  return corrected(kCosineExceptions, magnitude, cosineOfNonNegative(magnitude));
}

float arctangent(float x) {
  if (std::isnan(x)) return x;
  const float magnitude = std::abs(x);
  const float value =
      corrected(kArctangentExceptions, magnitude, arctangentOfNonNegative(magnitude));
  return std::signbit(x) ? -value : value;
}

}  // namespace noctilumen
