// Rounding to integers and floor, in single precision.
#include "console/numbers.h"

#include <gtest/gtest.h>

namespace noctilumen {
namespace {

// 0.49999997f is the float just below one half. Adding 0.5f to it in single precision gives
// exactly 1, so rounding by add-and-floor would return 1, not 0.
TEST(RoundToInteger, HalvesGoAwayFromZero) {
  const struct {
    float x;
    int expected;
  } cases[] = {{2.5f, 3},         {-2.5f, -3},         {0.5f, 1},  {-0.5f, -1},
               {0.49999997f, 0},  {-0.49999997f, 0},   {1.4f, 1},  {-1.6f, -2},
               {32767.0f, 32767}, {-32768.0f, -32768}, {12.0f, 12}};
  for (const auto& c : cases) EXPECT_EQ(roundToInteger(c.x), c.expected) << c.x;
}

// Negative fractions tell floor from truncation, which would turn -0.5 into 0.
TEST(FloorOf, IsTheLargestWholeNumberNotAbove) {
  EXPECT_EQ(floorOf(-0.5f), -1.0f);
  EXPECT_EQ(floorOf(-1.5f), -2.0f);
  EXPECT_EQ(floorOf(4.9f), 4.0f);
  EXPECT_EQ(floorOf(14.5f), 14.0f);
  EXPECT_EQ(floorOf(-0.0f), 0.0f);
}

TEST(RoundToIntegerDeathTest, OutOfRangeAborts) { EXPECT_DEATH(roundToInteger(40000.0f), ""); }

}  // namespace
}  // namespace noctilumen
