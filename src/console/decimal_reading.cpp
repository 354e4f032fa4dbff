// Decimal to float by exact integer arithmetic: the decimal is a fraction of two whole numbers,
// from which 24 bits of quotient and the remainder decide the rounding.
#include "console/decimal_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace noctilumen {
namespace {

// A whole number of any size, 32 bits a limb, the lowest first.
class Natural {
 public:
  explicit Natural(std::uint32_t value) : limbs_{value} { trim(); }

  // this = this * factor + addend
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void multiplyByPowerOfTen(long power) {
    for (; power >= 9; power -= 9) multiplyAdd(1000000000u, 0);
    for (; power > 0; --power) multiplyAdd(10u, 0);
  }

  void shiftLeft(long bits) {
    if (isZero() || bits <= 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int rest = static_cast<int>(bits % 32);
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  // this = this - other, for other <= this.
  void subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.limbs_.size()) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim();
  }

  long bitLength() const {
    if (isZero()) return 0;
    long bits = static_cast<long>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool isZero() const { return limbs_.empty(); }

  friend int compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// The float's 24-bit significand and its power of two: the smallest exponent is that of the
// smallest float, 2^-149; a quotient of 2^24 or more needs a larger one.
constexpr long kSignificandBits = 24;
constexpr long kLowestExponent = -149;
// Beyond these a decimal of at most this many digits is surely infinite or zero.
constexpr long kTenToTheLargest = 39;    // 10^39 > 2^128
constexpr long kTenToTheSmallest = -46;  // 10^-46 < 2^-150, half the smallest float

// numerator / (denominator 2^exponent), both scaled to whole numbers for the comparison.
struct Scaled {
  Natural numerator;
  Natural denominator;
};

Scaled scaledBy(const Natural& numerator, const Natural& denominator, long exponent) {
  Scaled s{numerator, denominator};
  if (exponent >= 0) {
    s.denominator.shiftLeft(exponent);
  } else {
    s.numerator.shiftLeft(-exponent);
  }
  return s;
}

// The quotient, below 2^25, and whether the remainder is below, at or above half the divisor.
struct Division {
  std::uint32_t quotient;
  int remainderAgainstHalf;
};

Division divide(Scaled s) {
  std::uint32_t quotient = 0;
  for (int bit = kSignificandBits; bit >= 0; --bit) {
    Natural shifted = s.denominator;
    shifted.shiftLeft(bit);
    if (compare(s.numerator, shifted) >= 0) {
      s.numerator.subtract(shifted);
      quotient |= std::uint32_t{1} << bit;
    }
  }
  s.numerator.shiftLeft(1);
  return {quotient, compare(s.numerator, s.denominator)};
}

float fromFraction(const Natural& numerator, const Natural& denominator) {
  // The first guess puts the quotient within a factor of two of [2^23, 2^24).
  long exponent = numerator.bitLength() - denominator.bitLength() - kSignificandBits;
  exponent = std::max(exponent, kLowestExponent);
  Division d = divide(scaledBy(numerator, denominator, exponent));
  while (d.quotient >= (std::uint32_t{1} << kSignificandBits)) {
    ++exponent;
    d = divide(scaledBy(numerator, denominator, exponent));
  }
  std::uint32_t q = d.quotient;
  if (d.remainderAgainstHalf > 0 || (d.remainderAgainstHalf == 0 && (q & 1u) != 0)) ++q;
  // q times 2^exponent is exact in double, and in float unless it is 2^128 or more.
  const double value = std::ldexp(static_cast<double>(q), static_cast<int>(exponent));
  return value >= 0x1p128 ? INFINITY : static_cast<float>(value);
}

// Whole numbers below 2^24 and the powers of ten up to 10^10 are floats exactly, so one float
// multiplication or division of the two is the correctly rounded value: every decimal of the star
// table and nearly every typed one is read this way, without the arithmetic of large numbers.
constexpr std::array<float, 11> kExactPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::size_t kMostQuickDigits = 8;

std::optional<float> quickNearestFloat(std::string_view digits, long exponent) {
  const long most = static_cast<long>(kExactPowersOfTen.size()) - 1;
  if (digits.size() > kMostQuickDigits || exponent > most || exponent < -most) return std::nullopt;
  std::uint32_t whole = 0;
  for (char c : digits) whole = whole * 10u + static_cast<std::uint32_t>(c - '0');
  if (whole >= (std::uint32_t{1} << kSignificandBits)) return std::nullopt;
  const float power = kExactPowersOfTen[static_cast<std::size_t>(std::abs(exponent))];
  return exponent >= 0 ? static_cast<float>(whole) * power : static_cast<float>(whole) / power;
}

}  // namespace

float nearestFloat(std::string_view digits, long exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0.0f;
  digits.remove_prefix(first);
  const std::size_t last = digits.find_last_not_of('0');
  exponent += static_cast<long>(digits.size() - 1 - last);
  digits = digits.substr(0, last + 1);
  const long magnitude = static_cast<long>(digits.size()) - 1 + exponent;
  if (magnitude >= kTenToTheLargest) return INFINITY;
  if (magnitude < kTenToTheSmallest) return 0.0f;
  if (const std::optional<float> quick = quickNearestFloat(digits, exponent)) return *quick;

  Natural numerator{0};
  for (char c : digits) numerator.multiplyAdd(10u, static_cast<std::uint32_t>(c - '0'));
  Natural denominator{1};
  if (exponent >= 0) {
    numerator.multiplyByPowerOfTen(exponent);
  } else {
    denominator.multiplyByPowerOfTen(-exponent);
  }
  return fromFraction(numerator, denominator);
}

}  // namespace noctilumen
