// Turning, rotating, spreading and drawing together: the questions, the matrices, the moved
// stars, and the guard that keeps every position a finite, precise float.
#include "commands/view_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/star_fixture.h"
#include "support/float_bits.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::addStar;
using testing::HeadlessSession;

// The cosines and sines below are the correctly rounded single-precision values for the float
// angle of the typed degrees, ((d * 2) * pi) / 360 rounded step by step, worked out once at
// high precision (Python's mpmath). The program's sine and cosine are correctly rounded with any
// C library, so these are compared bit for bit.

using Matrix = std::array<std::array<float, 4>, 4>;

// The matrix each turning action must build from the cosine c and the sine s of its angle.
Matrix turnMatrix(int action, float c, float s) {
  switch (action) {
    case 8:  // left
      return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
    case 9:  // right
      return {{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}}};
    case 10:  // up
      return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, c, s}, {0, 0, -s, c}}};
    case 11:  // down
      return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, c, -s}, {0, 0, s, c}}};
    case 12:  // clockwise
      return {{{1, 0, 0, 0}, {0, c, 0, -s}, {0, 0, 1, 0}, {0, s, 0, c}}};
    default:  // 13, counter-clockwise
      return {{{1, 0, 0, 0}, {0, c, 0, s}, {0, 0, 1, 0}, {0, -s, 0, c}}};
  }
}

struct TurnAngle {
  const char* typed;
  std::uint32_t cosine;
  std::uint32_t sine;
};

const TurnAngle kTurnAngles[] = {
    {"30", 0x3F5DB3D7, 0x3F000000},     // 0.866025388, 0.5
    {"123.4", 0xBF0CEC4F, 0x3F55B896},  // -0.550480783, 0.834847808
    {"247.9", 0xBEC0A07A, 0xBF6D30FA},  // -0.376224339, -0.926528573
};

void runCommand(ProgramState& state, float action) {
  state.actionNumber = action;
  if (action == 6.0f || action == 7.0f) {
    scaleSky(state);
  } else {
    turnSky(state);
  }
}

int addAt(ProgramState& state, float x, float y, float z) {
  return addStar(state, {1.5f, "Test", "Beta Testis", "", x, y, z});
}

// Each entry exactly its number; and, since the cosine and the sine are each taken
// once, the two cosines are the same float and the two sines exact negations of each other.
TEST(TurnSky, BuildsTheRotationOfEachActionInItsPlane) {
  for (int action = 8; action <= 13; ++action) {
    for (const TurnAngle& angle : kTurnAngles) {
      HeadlessSession s{std::string(angle.typed) + "\r"};
      runCommand(s.state, static_cast<float>(action));
      const ViewTransform& t = s.state.viewTransform;
      const Matrix expected = turnMatrix(action, fromBits(angle.cosine), fromBits(angle.sine));
      for (int k = 1; k <= 4; ++k) {
        for (int j = 1; j <= 4; ++j) {
          const float e = expected[k - 1][j - 1];
          EXPECT_EQ(ulpsApart(t.at(k, j), e), 0)
              << "action " << action << ", " << angle.typed << " degrees, (" << k << "," << j
              << ") is " << t.at(k, j) << ", not " << e;
          if (k < j && e != 0.0f) {
            EXPECT_EQ(t.at(j, k), -t.at(k, j)) << "action " << action;
            EXPECT_EQ(t.at(j, j), t.at(k, k)) << "action " << action;
          }
        }
      }
    }
  }
}

TEST(TurnSky, ZeroDegreesBuildsTheIdentity) {
  for (int action = 8; action <= 13; ++action) {
    HeadlessSession s{"0\r"};
    runCommand(s.state, static_cast<float>(action));
    for (int k = 1; k <= 4; ++k) {
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(s.state.viewTransform.at(k, j), k == j ? 1 : 0);
    }
  }
}

// A star at the centre, and one straight above it, watched on the screen.
TEST(TurnSky, MovesTheStarsTheWayTheMenuSays) {
  struct Case {
    float action;
    float z;  // where the star starts: at the centre, or straight above it
    int row;
    int column;
  };
  const Case cases[] = {
      {8, 0, 12, 18},  {9, 0, 12, 61},    {10, 0, 3, 40},
      {11, 0, 22, 40}, {12, 0.1f, 7, 42}, {13, 0.1f, 7, 37},
  };
  for (const Case& c : cases) {
    HeadlessSession s{"10\r"};
    addAt(s.state, 0.0f, 1.0f, c.z);
    runCommand(s.state, c.action);
    EXPECT_EQ(s.codeAt(c.row, c.column), '*') << "action " << c.action << "\n" << s.screenText();
  }
}

TEST(TurnSky, NinetyDegreesBringsTheSideStarsToTheCentre) {
  HeadlessSession s{"90\r"};
  const int right = addAt(s.state, 1.0f, 0.0f, 0.0f);
  runCommand(s.state, 8);
  const PositionVector& p = s.state.catalogue.position[right];
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  EXPECT_EQ(p.z, 0.0f);

  HeadlessSession up{"90\r"};
  const int below = addAt(up.state, 0.0f, 0.0f, -1.0f);
  const int above = addAt(up.state, 0.0f, 0.0f, 1.0f);
  runCommand(up.state, 10);
  EXPECT_NEAR(up.state.catalogue.position[below].y, 1.0f, 1e-6f);
  EXPECT_NEAR(up.state.catalogue.position[below].z, 0.0f, 1e-6f);
  EXPECT_NEAR(up.state.catalogue.position[above].y, -1.0f, 1e-6f);
  EXPECT_EQ(up.codeAt(12, 40), '*');
}

TEST(TurnSky, ATurnUndoneRestoresThePositionsUpToRounding) {
  const float start[][3] = {{0.3f, 0.9f, -0.1f}, {-0.6f, 0.2f, 0.77f}, {0.0f, -1.0f, 0.0f}};
  for (const auto& [there, back] : {std::pair{8.0f, 9.0f}, {10.0f, 11.0f}, {12.0f, 13.0f}}) {
    HeadlessSession s{"37.5\r37.5\r"};
    for (const auto& p : start) addAt(s.state, p[0], p[1], p[2]);
    runCommand(s.state, there);
    runCommand(s.state, back);
    for (int i = 1; i <= 3; ++i) {
      const PositionVector& p = s.state.catalogue.position[i];
      EXPECT_NEAR(p.x, start[i - 1][0], 1e-6f) << there;
      EXPECT_NEAR(p.y, start[i - 1][1], 1e-6f) << there;
      EXPECT_NEAR(p.z, start[i - 1][2], 1e-6f) << there;
    }
  }
}

struct AmountCase {
  float action;
  const char* typed;
  bool accepted;
  float diagonal;  // entry (2,2) once accepted: the cosine of the angle, or the factor typed
};

const char* promptOf(float action) {
  if (action == 6.0f) return "Enter a factor between 1 and 10";
  if (action == 7.0f) return "Enter a factor between .1 and 1";
  return "How many degrees to the left";
}

const char* rangeMessageOf(float action) {
  if (action == 6.0f) return "Number must be 1 to 10";
  if (action == 7.0f) return "Number must be .1 to 1";
  return "Number must be 0 to 360";
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// An accepted amount ends up in the matrix as typed; a refused one leaves the message on the
// row after the entry and the prompt again below it, where the script runs out. The cosine of
// 12.5 degrees is 0.976296008 (0x3F79EE89), that of 360 degrees rounds to 1, within a unit.
TEST(AmountQuestions, AcceptOnlyTheirRangeEndsIncluded) {
  const float cos12p5 = fromBits(0x3F79EE89);
  const AmountCase cases[] = {
      {8, "360", true, 1},        {8, "0", true, 1},      {8, "", true, 1},
      {8, "12.5", true, cos12p5}, {8, "360.5", false, 0}, {8, "-1", false, 0},
      {8, "-0.001", false, 0},    {6, "10", true, 10},    {6, "1", true, 1},
      {6, "10.01", false, 0},     {6, "0.5", false, 0},   {6, "", false, 0},
      {7, ".1", true, 0.1f},      {7, "0.1", true, 0.1f}, {7, "1", true, 1},
      {7, "0.09", false, 0},      {7, "0", false, 0},     {7, "-0.5", false, 0},
      {7, "2", false, 0},         {7, "", false, 0},
  };
  for (const AmountCase& c : cases) {
    HeadlessSession s{std::string(c.typed) + "\r"};
    const std::string entry = trimmed(std::string(promptOf(c.action)) + "? " + c.typed);
    if (!c.accepted) {
      EXPECT_THROW(runCommand(s.state, c.action), InputEnded) << c.typed;
      EXPECT_EQ(s.row(22), entry) << c.typed;
      EXPECT_EQ(s.row(23), rangeMessageOf(c.action)) << c.typed;
      EXPECT_EQ(s.row(24), std::string(promptOf(c.action)) + "?") << c.typed;
      continue;
    }
    runCommand(s.state, c.action);
    const int ulps = c.action == 8.0f ? 1 : 0;
    EXPECT_LE(ulpsApart(s.state.viewTransform.at(2, 2), c.diagonal), ulps) << c.typed;
    EXPECT_EQ(s.state.viewTransform.at(3, 3), s.state.viewTransform.at(2, 2)) << c.typed;
  }
}

TEST(AmountQuestions, AskOnRowTwentyThreeAndKeepAskingAfterEachRefusal) {
  HeadlessSession s{"400\r-5\r"};
  EXPECT_THROW(runCommand(s.state, 9), InputEnded);
  EXPECT_EQ(s.row(20), "How many degrees to the right? 400");
  EXPECT_EQ(s.row(21), "Number must be 0 to 360");
  EXPECT_EQ(s.row(22), "How many degrees to the right? -5");
  EXPECT_EQ(s.row(23), "Number must be 0 to 360");
  EXPECT_EQ(s.row(24), "How many degrees to the right?");
  EXPECT_EQ(s.rows(1, 19), std::string(18, '\n'));
}

TEST(ScaleSky, SpreadingMovesAStarAwayFromTheCentre) {
  HeadlessSession s{"1\r10\r"};
  addAt(s.state, 0.01f, 1.0f, 0.0f);
  addAt(s.state, 0.2f, 1.0f, 0.0f);
  runCommand(s.state, 6);
  EXPECT_EQ(s.row(12), std::string(40, ' ') + "*" + std::string(22, ' ') + "*");
  runCommand(s.state, 6);
  EXPECT_EQ(s.row(12), std::string(51, ' ') + "*");
  EXPECT_EQ(s.state.catalogue.position[1].y, 10.0f);
  EXPECT_EQ(s.state.catalogue.position[1].w, 1.0f);
}

// The guard alone, on one or two stars placed at the edges of the float range.
TEST(ScaleRefusal, RefusesOnlyFactorsThatWouldOverflowOrLoseEveryPosition) {
  struct Case {
    std::vector<std::vector<float>> stars;
    float factor;
    ScaleRefusal expected;
  };
  const float big = 1e37f;
  const Case cases[] = {
      {{{big, big, 0}}, 10, ScaleRefusal::tooFarApart},  // 2e38 > FLT_MAX / 2
      {{{big, big, 0}}, 8, ScaleRefusal::none},          // 1.6e38
      {{{0, 1, 0}, {-big, 0, big}}, 9, ScaleRefusal::tooFarApart},
      {{{big, big, big}}, 1, ScaleRefusal::none},
      {{{1e-37f, 0, 0}}, 0.1f, ScaleRefusal::tooCloseTogether},
      {{{0, -1e-37f, 0}}, 0.2f, ScaleRefusal::none},
      {{{1e-37f, 0, 0}, {0, 1, 0}}, 0.1f, ScaleRefusal::none},
      {{{1e-45f, 0, 0}}, 1, ScaleRefusal::none},
      {{{0, 0, 0}}, 0.5f, ScaleRefusal::tooCloseTogether},
  };
  for (const Case& c : cases) {
    HeadlessSession s;
    for (const auto& p : c.stars) addAt(s.state, p[0], p[1], p[2]);
    EXPECT_EQ(scaleRefusal(s.state, c.factor), c.expected)
        << c.stars[0][0] << " " << c.stars[0][1] << " times " << c.factor;
  }
}

std::vector<PositionVector> positionsOf(const ProgramState& state) {
  const auto first = state.catalogue.position.begin() + 1;
  return {first, first + roundToInteger(state.starCount)};
}

bool samePositions(const std::vector<PositionVector>& a, const std::vector<PositionVector>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  }
  return a.size() == b.size();
}

bool allFinite(const ProgramState& state) {
  for (const PositionVector& p : positionsOf(state)) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}

// A sky of unit vectors in many directions, as the loaded catalogue has.
void addSkyOfUnitVectors(ProgramState& state) {
  for (int i = 0; i < 40; ++i) {
    const float ra = static_cast<float>(i) * 0.61f;
    const float dec = static_cast<float>(i % 9) * 0.3f - 1.2f;
    addAt(state, std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec));
  }
}

// Repeats the command with `factor` until the guard refuses it; returns how many passed.
int scaleUntilRefused(HeadlessSession& s, float action, const std::string& factor) {
  for (int accepted = 0; accepted < 100; ++accepted) {
    const std::vector<PositionVector> before = positionsOf(s.state);
    s.face.typeKeys(factor + "\r");
    try {
      runCommand(s.state, action);
    } catch (const InputEnded&) {
      EXPECT_TRUE(samePositions(before, positionsOf(s.state)));
      return accepted;
    }
    EXPECT_TRUE(allFinite(s.state)) << "after " << accepted + 1;
  }
  ADD_FAILURE() << "never refused";
  return 100;
}

// How many scalings by `factor` the guard takes, worked out in double from the sky before the
// first one: the k-th passes while `factor` to the k-th times `size` stays within `limit`
// (at most it for spreading, at least it for drawing together). The single-precision rounding
// of k scalings moves the product by a few parts in 1e7, so the product that decides must lie
// farther than that from the limit for the count to be certain.
int scalingsTaken(double size, double factor, double limit) {
  const auto within = [&](double product) {
    return factor > 1 ? product <= limit : product >= limit;
  };
  int taken = 0;
  double product = size * factor;
  // The loop counts in `taken`; the double is the product it grows, not a counter.
  // NOLINTNEXTLINE(cert-flp30-c)
  for (; within(product); product *= factor) ++taken;
  EXPECT_GT(std::fabs(product / limit - 1.0), 1e-4) << "the count is too close to call";
  EXPECT_GT(std::fabs(product / factor / limit - 1.0), 1e-4) << "the count is too close to call";
  return taken;
}

// The largest |x| + |y| + |z| and the largest single coordinate over the sky.
double largestSum(const ProgramState& state) {
  double largest = 0;
  for (const PositionVector& p : positionsOf(state)) {
    largest = std::max(largest, double{std::fabs(p.x)} + std::fabs(p.y) + std::fabs(p.z));
  }
  return largest;
}

double largestCoordinate(const ProgramState& state) {
  double largest = 0;
  for (const PositionVector& p : positionsOf(state)) {
    largest =
        std::max({largest, double{std::fabs(p.x)}, double{std::fabs(p.y)}, double{std::fabs(p.z)}});
  }
  return largest;
}

TEST(ScaleGuard, SpreadingStopsBeforeAnyPositionCanOverflow) {
  HeadlessSession s;
  addSkyOfUnitVectors(s.state);
  const int expected = scalingsTaken(largestSum(s.state), 10.0, double{FLT_MAX} / 2.0);
  EXPECT_EQ(scaleUntilRefused(s, 6, "10"), expected);
  EXPECT_EQ(s.row(23), "The stars cannot be spread any farther.");
  EXPECT_EQ(s.row(24), "Enter a factor between 1 and 10?");

  // Smaller factors still pass while they fit, 1 always; every turn afterwards stays finite.
  s.face.typeKeys("1\r");
  runCommand(s.state, 6);
  for (float action : {8.0f, 10.0f, 12.0f, 9.0f, 11.0f, 13.0f}) {
    s.face.typeKeys("45\r");
    runCommand(s.state, action);
    EXPECT_TRUE(allFinite(s.state)) << action;
  }
}

TEST(ScaleGuard, DrawingTogetherStopsWhileAStarKeepsItsPrecision) {
  HeadlessSession s;
  addSkyOfUnitVectors(s.state);
  const int expected = scalingsTaken(largestCoordinate(s.state), double{0.1f}, FLT_MIN);
  EXPECT_EQ(scaleUntilRefused(s, 7, "0.1"), expected);
  EXPECT_EQ(s.row(23), "The stars cannot be drawn any closer together.");
  EXPECT_EQ(s.row(24), "Enter a factor between .1 and 1?");
  bool anyNormal = false;
  for (const PositionVector& p : positionsOf(s.state)) {
    anyNormal = anyNormal ||
                std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))) >= FLT_MIN;
  }
  EXPECT_TRUE(anyNormal);
  s.face.typeKeys("1\r");
  runCommand(s.state, 7);
  EXPECT_TRUE(allFinite(s.state));
}

}  // namespace
}  // namespace noctilumen
