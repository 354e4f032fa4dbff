// Loading: the position vectors, the declination signs, where loading stops, the catalogue
// afterwards and the first view it draws.
#include "catalogue/load_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/star_table.h"
#include "support/headless_session.h"
#include "support/reference_stars.h"

namespace noctilumen {
namespace {

using testing::HeadlessSession;

struct LoadedTable : ::testing::Test {
  void SetUp() override { loadCatalogue(s.state); }
  const StarCatalogue& catalogue() const { return s.state.catalogue; }
  HeadlessSession s;
};

struct ExpectedVector {
  int record;
  float x;
  float y;
  float z;
};

TEST_F(LoadedTable, GivesTheKnownPositionVectors) {
  const ExpectedVector vectors[] = {
      {1, -0.1873f, 0.9393f, -0.2876f},  // Alpha Canis Majoris
      {9, 0.0208f, 0.9915f, 0.1288f},    // Alpha Orionis
      {7, 0.1952f, 0.9703f, -0.1426f},   // Beta Orionis
      {66, 0.1219f, 0.9925f, -0.0049f},  // Delta Orionis, "0,-17"
      {49, 0.0018f, 0.0014f, 1.0000f},   // Alpha Ursae Minoris
  };
  for (const ExpectedVector& v : vectors) {
    const PositionVector& p = catalogue().position[v.record];
    SCOPED_TRACE("record " + std::to_string(v.record));
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_NEAR(p.x, v.x, 5e-5f);
    EXPECT_NEAR(p.y, v.y, 5e-5f);
    EXPECT_NEAR(p.z, v.z, 5e-5f);
  }
}

// Where a star of the reference table points, worked out in double precision from its right
// ascension and declination: the minutes carry the sign where the degrees are 0.
struct ExactPosition {
  double x, y, z;
};

ExactPosition exactPosition(const testing::ReferenceStar& star) {
  const double pi = 3.14159265358979323846;
  const double degrees = std::stod(star.decDegrees);
  const double minutes = std::stod(star.decMinutes);
  const bool south = star.decDegrees.starts_with("-") || star.decMinutes.starts_with("-");
  const double dec = (south ? -1.0 : 1.0) * (std::fabs(degrees) + std::fabs(minutes) / 60.0);
  const double ra = std::stod(star.raHours) + std::stod(star.raMinutes) / 60.0;
  const double decRad = dec * pi / 180.0;
  const double raRad = ra * pi / 12.0;
  return {std::cos(raRad) * std::cos(decRad), std::sin(raRad) * std::cos(decRad), std::sin(decRad)};
}

// Single precision leaves each coordinate within a few units of 2^-24 of the exact value, far
// below what a wrong field or a wrong sign would move it.
constexpr double kSinglePrecisionSlack = 2e-6;

TEST_F(LoadedTable, HoldsEveryReferenceStarInTableOrderAtItsPlace) {
  EXPECT_EQ(s.state.starCount, 283.0f);
  EXPECT_EQ(s.state.currentStar, 284.0f);
  ASSERT_EQ(testing::referenceStars().size(), 283u);
  for (const testing::ReferenceStar& star : testing::referenceStars()) {
    const int slot = star.record;
    SCOPED_TRACE("slot " + std::to_string(slot) + ", " + star.scientificName);
    EXPECT_EQ(catalogue().magnitude[slot], testing::asFloat(star.magnitude));
    EXPECT_EQ(catalogue().constellation[slot], star.constellation);
    EXPECT_EQ(catalogue().scientificName[slot], star.scientificName);
    EXPECT_EQ(catalogue().commonName[slot], star.commonName);
    const PositionVector& p = catalogue().position[slot];
    const ExactPosition exact = exactPosition(star);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_NEAR(p.x, exact.x, kSinglePrecisionSlack);
    EXPECT_NEAR(p.y, exact.y, kSinglePrecisionSlack);
    EXPECT_NEAR(p.z, exact.z, kSinglePrecisionSlack);
  }
  // The sentinel was read into the next slot but is no star: no position was given to it.
  EXPECT_EQ(catalogue().scientificName[284], "eof");
  EXPECT_EQ(catalogue().magnitude[284], 999.0f);
  EXPECT_EQ(catalogue().position[284].w, 0.0f);
}

struct PlottedStar {
  int record;
  int row;
  int column;
  char symbol;
};

TEST_F(LoadedTable, DrawsTheFirstViewAroundOrion) {
  const PlottedStar expected[] = {
      {7, 20, 63, '@'},   {9, 5, 42, '@'},   {25, 6, 58, '*'},   {29, 14, 52, '*'},
      {31, 14, 50, '*'},  {58, 22, 46, '+'}, {66, 13, 54, '+'},  {123, 18, 52, '+'},
      {131, 17, 67, '+'}, {205, 6, 76, '.'}, {238, 15, 58, '.'}, {256, 3, 53, '.'},
  };
  std::map<std::pair<int, int>, char> symbolAt;
  for (const PlottedStar& star : expected) symbolAt[{star.row, star.column}] = star.symbol;
  ASSERT_EQ(symbolAt.size(), std::size(expected));
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto it = symbolAt.find({row, column});
      const char symbol = it == symbolAt.end() ? ' ' : it->second;
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      EXPECT_EQ(s.codeAt(row, column), symbol);
      if (symbol != ' ') {
        EXPECT_EQ(s.colourAt(row, column), symbol == '.' ? 23 : 7);
      }
    }
  }
  EXPECT_EQ(s.console.screen().colour(), 7);
}

// Loads a small table of its own; a span cannot be built from a braced list.
void loadRecords(HeadlessSession& s, const std::vector<std::string_view>& records) {
  loadCatalogue(s.state, records);
}

TEST(LoadCatalogue, AddsTheMinutesWithTheSignTheDeclinationNeeds) {
  const struct {
    std::string_view record;
    double degrees;
  } cases[] = {
      {"1,Test,A Testis,,6,0,-16,43", -(16 + 43 / 60.0)},
      {"1,Test,B Testis,,6,0,0,-17", -17 / 60.0},
      {"1,Test,C Testis,,6,0,00,-19", -19 / 60.0},
      {"1,Test,D Testis,,6,0,-01,27", -1.45},
      {"1,Test,E Testis,,6,0,0,17", 17 / 60.0},
      {"1,Test,F Testis,,6,0,12,30", 12.5},
  };
  std::vector<std::string_view> records;
  for (const auto& c : cases) records.push_back(c.record);
  records.push_back(kSentinelRecord);
  HeadlessSession s;
  loadRecords(s, records);
  ASSERT_EQ(s.state.starCount, static_cast<float>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].record);
    const double radians = cases[i].degrees * 3.14159265358979 / 180.0;
    EXPECT_NEAR(s.state.catalogue.position[i + 1].z, std::sin(radians), 1e-6);
    EXPECT_NEAR(s.state.catalogue.position[i + 1].y, std::cos(radians), 1e-6);
  }
}

TEST(LoadCatalogue, LoadsAMagnitudeAtTheLimitAndStopsAtOneAboveIt) {
  HeadlessSession s;
  loadRecords(s, {"1.5,Test,A Testis,,6,0,0,0", "10,Test,B Testis,,6,0,0,0",
                  "10.01,Test,C Testis,,6,0,0,0", "2,Test,D Testis,,6,0,0,0", kSentinelRecord});
  EXPECT_EQ(s.state.starCount, 2.0f);
  EXPECT_EQ(s.state.catalogue.position[2].w, 1.0f);
  // The record that stopped the loading stays in its slot, with no position.
  EXPECT_EQ(s.state.catalogue.scientificName[3], "C Testis");
  EXPECT_EQ(s.state.catalogue.position[3].w, 0.0f);
  EXPECT_EQ(s.state.catalogue.scientificName[4], "");
}

TEST(LoadCatalogue, StopsAtARecordNamedEofWhateverItsMagnitude) {
  HeadlessSession s;
  loadRecords(s, {"1.5,Test,A Testis,,5,59,0,0", "0,eof,eof,eof,6,0,0,0",
                  "2,Test,B Testis,,6,0,0,0", kSentinelRecord});
  EXPECT_EQ(s.state.starCount, 1.0f);
  EXPECT_EQ(s.state.catalogue.position[2].w, 0.0f);
  EXPECT_EQ(s.state.catalogue.scientificName[3], "");
  // Only the first star was drawn, a quarter degree right of straight ahead.
  EXPECT_EQ(s.codeAt(12, 40), '*');
}

TEST(LoadCatalogue, LeavesAnAlreadyDrawnCellToTheFirstStar) {
  HeadlessSession s;
  loadRecords(s, {"3.5,Test,A Testis,,5,59,0,0", "-1,Test,B Testis,,5,59,0,0", kSentinelRecord});
  EXPECT_EQ(s.state.starCount, 2.0f);
  EXPECT_EQ(s.codeAt(12, 40), '.');
  EXPECT_EQ(s.colourAt(12, 40), 23);
  EXPECT_EQ(s.console.screen().colour(), 7);
}

TEST(LoadCatalogueDeathTest, ATableWithoutItsSentinelIsAProgrammingError) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const std::vector<std::string_view> unended = {"1.5,Test,A Testis,,6,0,0,0"};
  EXPECT_DEATH(
      {
        HeadlessSession s;
        loadRecords(s, unended);
      },
      "Assertion");
  const std::vector<std::string_view> tooMany(kCatalogueSlots + 1, "1.5,Test,A Testis,,6,0,0,0");
  EXPECT_DEATH(
      {
        HeadlessSession s;
        loadRecords(s, tooMany);
      },
      "Assertion");
}

}  // namespace
}  // namespace noctilumen
