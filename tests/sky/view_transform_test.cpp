// The transform's building blocks: identity, plane rotation, scale, product, application.
#include "sky/view_transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/float_bits.h"

namespace noctilumen {
namespace {

// The expected sines and cosines below are the correctly rounded single-precision values of
// the sine and cosine of the float angle, worked out once at high precision (Python's mpmath).
// The program's sine and cosine are correctly rounded with any C library, so they must give
// these bits exactly.

void expectRowAndColumnOneOfTheIdentity(const ViewTransform& t) {
  EXPECT_EQ(t.at(1, 1), 1.0f);
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(t.at(1, i), 0.0f);
    EXPECT_EQ(t.at(i, 1), 0.0f);
  }
}

TEST(ViewTransform, PlaneRotationSetsFourEntriesOverTheIdentity) {
  ViewTransform t;
  setUniformScale(t, 5.0f);  // whatever was there before is replaced
  setPlaneRotation(t, 2, 4, 0.5f);
  EXPECT_EQ(ulpsApart(t.at(2, 2), fromBits(0x3F60A940)), 0) << t.at(2, 2);  // cos 0.5 = 0.87758255
  EXPECT_EQ(ulpsApart(t.at(2, 4), fromBits(0x3EF57744)), 0) << t.at(2, 4);  // sin 0.5 = 0.47942555
  EXPECT_EQ(t.at(4, 4), t.at(2, 2));
  EXPECT_EQ(t.at(4, 2), -t.at(2, 4));
  EXPECT_EQ(t.at(3, 3), 1.0f);
  EXPECT_EQ(t.at(2, 3), 0.0f);
  expectRowAndColumnOneOfTheIdentity(t);
}

// The turns to the right, down and clockwise are rotations by the negative angle, which must
// give the entries of the positive angle with the sine negated, bit for bit: the cosine is even
// and the sine odd, so a sine and cosine rounded symmetrically about zero keep them so.
TEST(ViewTransform, ANegativeAngleNegatesOnlyTheSineBitForBit) {
  for (int tenths = 0; tenths <= 3600; ++tenths) {
    const float angle = degreesToRadians(static_cast<float>(tenths) / 10.0f, 3.1415927f);
    ViewTransform positive;
    ViewTransform negative;
    setPlaneRotation(positive, 2, 3, angle);
    setPlaneRotation(negative, 2, 3, -angle);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(negative.at(2, 2)),
              std::bit_cast<std::uint32_t>(positive.at(2, 2)))
        << angle;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(negative.at(2, 3)),
              std::bit_cast<std::uint32_t>(-positive.at(2, 3)))
        << angle;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(negative.at(3, 2)),
              std::bit_cast<std::uint32_t>(-positive.at(3, 2)))
        << angle;
  }
}

TEST(ViewTransform, UniformScaleLeavesW) {
  ViewTransform t;
  setUniformScale(t, 0.1f);
  EXPECT_EQ(t.at(2, 2), 0.1f);
  EXPECT_EQ(t.at(3, 3), 0.1f);
  EXPECT_EQ(t.at(4, 4), 0.1f);
  expectRowAndColumnOneOfTheIdentity(t);
  const TransformedPosition v = transformPosition(t, PositionVector{1.0f, 1.0f, 2.0f, -3.0f});
  EXPECT_EQ(v.x, 0.1f);
  EXPECT_EQ(v.y, 0.2f);   // 2 times the float 0.1 is exactly the float 0.2
  EXPECT_EQ(v.z, -0.3f);  // and 3 times it rounds to the float 0.3
}

TEST(ViewTransform, IdentityLeavesPositionsBitForBit) {
  ViewTransform t;
  setUniformScale(t, 1.0f);
  const PositionVector p{1.0f, 0.0208f, -0.9915123f, 1e-30f};
  const TransformedPosition v = transformPosition(t, p);
  EXPECT_EQ(v.x, p.x);
  EXPECT_EQ(v.y, p.y);
  EXPECT_EQ(v.z, p.z);
}

// The entries and the moved position are the exact values, from the cosines and sines of 0.3
// and 0.2 at high precision; each entry is one product of two library values (each within a
// unit of its exact value) and a sum of such products, so they agree within a few 1e-8.
TEST(ViewTransform, ProductMovesByTheFirstThenTheSecond) {
  ViewTransform first, second, product;
  setPlaneRotation(first, 2, 3, 0.3f);
  setPlaneRotation(second, 3, 4, -0.2f);
  composeTransforms(product, first, second);
  const float expected[4][4] = {
      {1, 0, 0, 0},
      {0, 0.955336511f, 0.289629489f, -0.0587108061f},  // 0, c1, s1 c2, -s1 s2
      {0, -0.295520216f, 0.936293364f, -0.189796060f},  // 0, -s1, c1 c2, -c1 s2
      {0, 0, 0.198669329f, 0.980066597f},               // 0, 0, s2, c2
  };
  for (int k = 1; k <= 4; ++k) {
    for (int j = 1; j <= 4; ++j) {
      EXPECT_NEAR(product.at(k, j), expected[k - 1][j - 1], 2e-7f) << "(" << k << "," << j << ")";
    }
  }
  expectRowAndColumnOneOfTheIdentity(product);

  // Turned by 0.3 in the plane of x and y, then tilted by 0.2 in the plane of y and z.
  const TransformedPosition v = transformPosition(product, PositionVector{1.0f, 0.2f, 0.7f, -0.4f});
  EXPECT_NEAR(v.x, -0.0157968495f, 3e-7f);
  EXPECT_NEAR(v.y, 0.633863509f, 3e-7f);
  EXPECT_NEAR(v.z, -0.536626041f, 3e-7f);
}

TEST(ViewTransform, SumsRunInIndexOrderWithEachProductRounded) {
  // With x = 1, y = 1e8 and z = -1e8 the order of the sum decides the result: in order,
  // 1 + 1e8 rounds the 1 away and the last term cancels to exactly 0.
  ViewTransform t;
  setIdentity(t);
  t.at(2, 2) = 1.0f;
  t.at(3, 2) = 1.0f;
  t.at(4, 2) = 1.0f;
  const TransformedPosition v = transformPosition(t, PositionVector{1.0f, 1.0f, 1e8f, -1e8f});
  EXPECT_EQ(v.x, 0.0f);
}

// Against the sums written as a plain loop, term by term in index order, over transforms and
// positions whose numbers span many scales, so that almost any other order or grouping of the
// four terms rounds differently somewhere (swapping x and y alone fails some thousand cases).
TEST(ViewTransform, MovesEveryPositionAsTheSumsInIndexOrderBitForBit) {
  std::srand(22);
  const auto anyFloat = [] {
    const float mantissa = static_cast<float>(std::rand() % 2000001 - 1000000) / 1000000.0f;
    return std::ldexp(mantissa, std::rand() % 61 - 30);
  };
  int differing = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    ViewTransform t;
    for (auto& row : t.entries) {
      for (float& entry : row) entry = anyFloat();
    }
    const PositionVector p{anyFloat(), anyFloat(), anyFloat(), anyFloat()};
    const float in[4] = {p.w, p.x, p.y, p.z};
    float expected[4] = {};
    for (int j = 1; j <= 4; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 4; ++k) sum = sum + in[k - 1] * t.at(k, j);
      expected[j - 1] = sum;
    }
    const TransformedPosition v = transformPosition(t, p);
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    if (bits(v.x) != bits(expected[1]) || bits(v.y) != bits(expected[2]) ||
        bits(v.z) != bits(expected[3])) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Doubling, multiplying by pi and dividing by 360, each step rounded to float, gives bits that
// multiplying by the float pi / 180 misses by a unit for 1,555 of the 3,601 tenths of a degree
// from 0 to 360. The angles below are such tenths; the expected bits were found once with an
// independent calculation (Python, every step rounded to float32 through struct, pi being
// the float 3.1415927), and for each the folded pi / 180 gives other bits; most of them also
// tell dividing by 180 first, or dividing by 180 / pi, from the program's order.
TEST(DegreesToRadians, DoublesMultipliesByPiThenDividesRoundingEachStep) {
  const float pi = 3.1415927f;
  const struct {
    float degrees;
    std::uint32_t radians;
  } cases[] = {
      {0.1f, 0x3AE4C389},   {5.9f, 0x3DD2E441},   {37.5f, 0x3F278D37},  {89.7f, 0x3FC86449},
      {102.6f, 0x3FE535EB}, {248.6f, 0x408AD82E}, {330.3f, 0x40B8796E}, {359.8f, 0x40C8F341},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(degreesToRadians(c.degrees, pi)), c.radians)
        << c.degrees << " degrees";
  }
  EXPECT_EQ(degreesToRadians(0.0f, pi), 0.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(degreesToRadians(360.0f, pi)), 0x40C90FDBu);  // 2 pi
}

}  // namespace
}  // namespace noctilumen
