// Centring: the bearing and elevation by quadrant, and the found star in the middle of the
// redrawn screen, also far out after heavy spreading and close in after drawing together.
#include "commands/centre_on_star.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/star_fixture.h"
#include "sky/redraw_sky.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::addStar;
using testing::expectCentred;
using testing::HeadlessSession;

constexpr float pi = kPi;

// Bearings run from +y towards +x: (1, 0) is a quarter turn and (-1, 0) three quarters. Off the
// axes the angle comes from atan of |x / y| plus a correction for the quadrant, so (-0.5, -2)
// gives atan(0.25) + pi.
TEST(BearingAngle, FollowsTheQuadrantOfTheStar) {
  struct Case {
    float x;
    float y;
    float expected;
  };
  const float quarter = std::atan(1.0f);
  // The comparison is exact, so each expected value has to round to the same float as the result;
  // a mathematically equal expression could differ in its last bit.
  const Case cases[] = {
      {1, 0, pi * 0.5f},
      {-1, 0, pi * 1.5f},
      {-1, -1, quarter + pi},
      {1, -1, pi - quarter},
      {-1, 1, pi * 2.0f - quarter},
      {1, 1, quarter},
      {0.5f, 2, std::atan(0.25f)},
      {-0.5f, -2, std::atan(0.25f) + pi},
      {0, 1, 0},
      {0, -1, pi},  // straight behind: turned round to the front
      {0, 0, 0},    // on the vertical axis: the elevation alone centres it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bearingAngle(c.x, c.y, pi), c.expected) << c.x << ", " << c.y;
  }
}

// Only the sign of z and the distance in the x-y plane matter: (3, -4, -5) has a plane distance of
// 5, a ratio of 1, and a negative z that gives 2 * pi - quarter.
TEST(ElevationAngle, FollowsTheSideOfTheHorizon) {
  struct Case {
    float x;
    float y;
    float z;
    float expected;
  };
  const float quarter = std::atan(1.0f);
  // The ratio is 1 on paper, 0.5 / 0.5, but 0.3f and 0.4f are inexact, so it is worked out in
  // float instead of reusing quarter.
  const float b0 = std::atan(std::abs(0.5f / std::sqrt(0.3f * 0.3f + 0.4f * 0.4f)));
  const Case cases[] = {
      {0, 0, 1, pi * 0.5f},
      {0, 0, -1, pi * 1.5f},
      {0, 0, 0, 0},  // the origin: the view stays as it is
      {1, 1, 0, 0},
      {3, 4, 5, quarter},
      {3, -4, -5, pi * 2.0f - quarter},
      {1, 0, 1, quarter},  // y = 0: the general rule
      {0.3f, 0.4f, 0.5f, b0},
      {-0.3f, 0.4f, -0.5f, pi * 2.0f - b0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(elevationAngle(c.x, c.y, c.z, pi), c.expected) << c.x << ", " << c.y << ", " << c.z;
  }
}

// Magnitude 1.5 makes the star's symbol '*', which the screen checks rely on. Returns the star's
// slot.
int addAt(ProgramState& state, float x, float y, float z) {
  return addStar(state, {1.5f, "Test", "Beta Testis", "", x, y, z});
}

TEST(CentreOnStar, BringsAStarFromAnyDirectionToTheMiddle) {
  const float positions[][3] = {
      {0.3f, 0.9f, -0.1f}, {-0.6f, 0.2f, 0.77f}, {0.5f, -0.5f, 0.7f}, {-0.2f, -0.9f, -0.3f},
      {1, 0, 0},           {-1, 0, 0.5f},        {0, 0, 1},           {0, 0, -1},
      {0, -1, 0},          {0, -0.6f, 0.8f},     {-1, -1, 0},         {2.5f, 7, -4},
  };
  for (const auto& p : positions) {
    HeadlessSession s;
    const int star = addAt(s.state, p[0], p[1], p[2]);
    // Set beforehand so that the 0 expected below shows that centring clears it.
    s.state.notFound = 1;
    centreOnStar(s.state, star);
    EXPECT_EQ(s.state.notFound, 0.0f);
    // Index 1 belongs to w, so an identity first row and column mean the view only rotates,
    // without shifting the stars.
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(s.state.viewTransform.at(1, k), k == 1 ? 1 : 0);
      EXPECT_EQ(s.state.viewTransform.at(k, 1), k == 1 ? 1 : 0);
    }
    redrawSky(s.state);
    SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]));
    // A rotation keeps the length, so (2.5, 7, -4) must end near (0, 8.44, 0).
    expectCentred(s, star, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  }
}

TEST(CentreOnStar, TurnsTheWholeSkyWithTheStar) {
  HeadlessSession s;
  const int star = addAt(s.state, -1, -1, 0);
  // Same bearing as the star but slightly higher: after the turn it must still lie above the
  // centre, with its squared length 1 + 1 + 0.01 unchanged.
  const int neighbour = addAt(s.state, -1, -1, 0.1f);
  centreOnStar(s.state, star);
  redrawSky(s.state);
  const PositionVector& p = s.state.catalogue.position[neighbour];
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_GT(p.z, 0.0f);
  EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 2.01f, 1e-5f);
}

TEST(CentreOnStar, AStarAlreadyCentredStaysExactlyWhereItIs) {
  HeadlessSession s;
  // Straight ahead both angles are 0, so the rotation is the identity and the positions can be
  // compared exactly.
  const int star = addAt(s.state, 0, 1, 0);
  const int other = addAt(s.state, 0.1f, 0.9f, -0.05f);
  centreOnStar(s.state, star);
  redrawSky(s.state);
  EXPECT_EQ(s.state.catalogue.position[star].x, 0.0f);
  EXPECT_EQ(s.state.catalogue.position[star].y, 1.0f);
  EXPECT_EQ(s.state.catalogue.position[other].x, 0.1f);
  EXPECT_EQ(s.state.catalogue.position[other].y, 0.9f);
  EXPECT_EQ(s.state.catalogue.position[other].z, -0.05f);
}

TEST(CentreOnStar, CentringTheSameStarAgainChangesTheViewOnlyByRounding) {
  HeadlessSession s;
  const int star = addAt(s.state, -0.6f, 0.2f, 0.77f);
  const int other = addAt(s.state, 0.3f, 0.9f, -0.1f);
  centreOnStar(s.state, star);
  redrawSky(s.state);
  // A copy, not a reference: the second redraw writes to the same slot.
  const PositionVector before = s.state.catalogue.position[other];
  centreOnStar(s.state, star);
  redrawSky(s.state);
  const PositionVector& after = s.state.catalogue.position[other];
  EXPECT_NEAR(after.x, before.x, 1e-6f);
  EXPECT_NEAR(after.y, before.y, 1e-6f);
  EXPECT_NEAR(after.z, before.z, 1e-6f);
  expectCentred(s, star, std::sqrt(0.6f * 0.6f + 0.2f * 0.2f + 0.77f * 0.77f));
}

TEST(CentreOnStar, CentresAStarOfTheSpreadSky) {
  HeadlessSession s;
  // The squares add up to 90000 + 250000 + 160000 = 500000, a distance of about 707, and the
  // tolerance grows with it.
  const int star = addAt(s.state, 300, -500, 400);
  centreOnStar(s.state, star);
  redrawSky(s.state);
  expectCentred(s, star, std::sqrt(500000.0f));
}

// Positions far out, where x*x + y*y overflows, and close in, where it underflows to 0. The
// powers of two make every step exact, so the star lands exactly in the centre cell; with
// the plain distance its tilt would come out as 0 (far) or a quarter turn (close).
TEST(CentreOnStar, CentresWhereTheSquaredDistanceLeavesTheFloatRange) {
  struct Case {
    float y;
    float z;
  };
  // In both cases z / y is 2^-26, a tilt whose cosine rounds to 1. Turning takes y * 2^-26 from z,
  // leaving exactly 0, and what it adds to y is too small to change it.
  const Case cases[] = {{0x1p66f, 0x1p40f}, {0x1p-80f, 0x1p-106f}};
  for (const Case& c : cases) {
    HeadlessSession s;
    const int star = addAt(s.state, 0, c.y, c.z);
    centreOnStar(s.state, star);
    redrawSky(s.state);
    EXPECT_EQ(s.state.catalogue.position[star].z, 0.0f) << c.y;
    EXPECT_EQ(s.state.catalogue.position[star].y, c.y) << c.y;
    // The exact zeros matter here: an x or z slightly below zero would draw the star one column to
    // the left or one row down.
    EXPECT_EQ(s.codeAt(12, 40), '*') << c.y;
  }
}

// The origin has no direction, so both angles come out as 0 and the other star must keep its exact
// coordinates. The search still counts as successful.
TEST(CentreOnStar, TheOriginLeavesTheViewAsItIs) {
  HeadlessSession s;
  const int star = addAt(s.state, 0, 0, 0);
  const int other = addAt(s.state, 0.1f, 0.9f, -0.05f);
  centreOnStar(s.state, star);
  redrawSky(s.state);
  EXPECT_EQ(s.state.notFound, 0.0f);
  EXPECT_EQ(s.state.catalogue.position[other].x, 0.1f);
  EXPECT_EQ(s.state.catalogue.position[other].z, -0.05f);
  EXPECT_EQ(s.state.catalogue.position[star].x, 0.0f);
}

}  // namespace
}  // namespace noctilumen
