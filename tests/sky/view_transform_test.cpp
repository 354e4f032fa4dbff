// The transform's building blocks: identity, plane rotation, scale, product, application.
#include "sky/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace noctilumen {
namespace {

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
  EXPECT_EQ(t.at(2, 2), std::cos(0.5f));
  EXPECT_EQ(t.at(4, 4), std::cos(0.5f));
  EXPECT_EQ(t.at(2, 4), std::sin(0.5f));
  EXPECT_EQ(t.at(4, 2), -std::sin(0.5f));
  EXPECT_EQ(t.at(3, 3), 1.0f);
  EXPECT_EQ(t.at(2, 3), 0.0f);
  expectRowAndColumnOneOfTheIdentity(t);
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
  EXPECT_EQ(v.y, 2.0f * 0.1f);
  EXPECT_EQ(v.z, -3.0f * 0.1f);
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

TEST(ViewTransform, ProductMovesByTheFirstThenTheSecond) {
  ViewTransform first, second, product;
  setPlaneRotation(first, 2, 3, 0.3f);
  setPlaneRotation(second, 3, 4, -0.2f);
  composeTransforms(product, first, second);
  const float c1 = std::cos(0.3f), s1 = std::sin(0.3f);
  const float c2 = std::cos(-0.2f), s2 = -std::sin(-0.2f);  // the tilt by -0.2
  // Rows (0, c1, s1 c2, -s1 s2), (0, -s1, c1 c2, -c1 s2), (0, 0, s2, c2).
  EXPECT_EQ(product.at(2, 2), c1);
  EXPECT_EQ(product.at(2, 3), s1 * c2);
  EXPECT_EQ(product.at(2, 4), -(s1 * s2));
  EXPECT_EQ(product.at(3, 2), -s1);
  EXPECT_EQ(product.at(3, 3), c1 * c2);
  EXPECT_EQ(product.at(3, 4), -(c1 * s2));
  EXPECT_EQ(product.at(4, 3), s2);
  EXPECT_EQ(product.at(4, 4), c2);
  expectRowAndColumnOneOfTheIdentity(product);

  const PositionVector p{1.0f, 0.2f, 0.7f, -0.4f};
  const TransformedPosition once = transformPosition(product, p);
  const TransformedPosition a = transformPosition(first, p);
  const TransformedPosition twice = transformPosition(second, PositionVector{1.0f, a.x, a.y, a.z});
  EXPECT_NEAR(once.x, twice.x, 1e-6f);
  EXPECT_NEAR(once.y, twice.y, 1e-6f);
  EXPECT_NEAR(once.z, twice.z, 1e-6f);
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

TEST(DegreesToRadians, DoublesMultipliesByPiThenDivides) {
  const float pi = 3.1415927f;
  EXPECT_EQ(degreesToRadians(90.0f, pi), ((90.0f * 2.0f) * pi) / 360.0f);
  EXPECT_EQ(degreesToRadians(0.0f, pi), 0.0f);
  EXPECT_EQ(degreesToRadians(360.0f, pi), (720.0f * pi) / 360.0f);
  EXPECT_NEAR(degreesToRadians(180.0f, pi), pi, 1e-7f);
}

}  // namespace
}  // namespace noctilumen
