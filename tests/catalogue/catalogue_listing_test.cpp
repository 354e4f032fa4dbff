// The catalogue listing: its layout on hand-checked lines, and every star's line against the
// reference star table of tests/data.
#include "catalogue/catalogue_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_stars.h"

namespace noctilumen {
namespace {

constexpr int kStars = 283;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the very end yields no extra empty line, so 283 stars and the header make 284
  // lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The listing's columns are set apart by two blanks or more; a blank common name leaves no
// field of its own, only a wider gap.
std::vector<std::string> columnsOf(const std::string& line) {
  std::vector<std::string> columns;
  std::size_t pos = line.find_first_not_of(' ');
  while (pos != std::string::npos) {
    // A single blank stays inside a field, as in "Canis Major" or "6h 45.1m". The last field has
    // no gap after it, and substr with npos then takes the rest of the line.
    const std::size_t gap = line.find("  ", pos);
    columns.push_back(line.substr(pos, gap == std::string::npos ? gap : gap - pos));
    pos = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
  }
  return columns;
}

// "14h 03.8m" and "-0d 17'" as numbers, so that "03.8" and "3.8" compare equal.
struct Sexagesimal {
  // Kept apart from the numbers because an int has no negative zero: "-0d 17'" becomes true, 0,
  // 17.
  bool negative;
  int whole;
  double minutes;
};

Sexagesimal readListed(const std::string& text, char wholeUnit) {
  const bool negative = text.starts_with("-");
  const std::size_t unit = text.find(wholeUnit);
  const std::size_t start = text.starts_with("-") || text.starts_with("+") ? 1 : 0;
  // The + 2 skips the unit letter and the blank after it, and stod stops at the closing mark: "14h
  // 03.8m" has its unit at 2 and gives 14 and 3.8.
  return {negative, std::stoi(text.substr(start, unit - start)), std::stod(text.substr(unit + 2))};
}

Sexagesimal readReference(const std::string& whole, const std::string& minutes) {
  // The table may put the sign on either field, so both are asked before abs drops it: "0" and
  // "-17" give true, 0, 17.
  const bool negative = whole.starts_with("-") || minutes.starts_with("-");
  return {negative, std::abs(std::stoi(whole)), std::abs(std::stod(minutes))};
}

TEST(CatalogueListing, HeaderAndHandCheckedLines) {
  const std::vector<std::string> lines = splitLines(catalogueListing());
  // An assertion that ends the test, since the cases below index lines up to 283.
  ASSERT_EQ(lines.size(), kStars + 1u);
  EXPECT_EQ(lines[0],
            "No.    Mag  Constellation        Scientific name            Common name     "
            "        RA       Dec");
  // Minutes of time keep two digits ("03.8", "00.3"); the stars just south of the equator,
  // written "0,-17" and "00,-19" in the table, are southern ("-0d").
  const struct {
    int record;
    const char* line;
  } cases[] = {
      {1,
       "  1  -1.46  Canis Major          Alpha Canis Majoris        Sirius            "
       "6h 45.1m  -16d 43'"},
      {11,
       " 11   0.61  Centaurus            Beta Centauri              Hadar            "
       "14h 03.8m  -60d 22'"},
      {30,
       " 30   1.74  Grus                 Alpha Gruis                Al Na'ir         "
       "22h 08.2m  -46d 58'"},
      {36,
       " 36   1.78  Vela                 Gamma Velorum                               "
       " 8h 09.5m  -47d 20'"},
      {66,
       " 66   2.23  Orion                Delta Orionis              Mintaka          "
       " 5h 32.0m   -0d 17'"},
      {79,
       " 79   2.32  Scorpius             Delta Scorpii                               "
       "16h 00.3m  -22d 37'"},
      {129,
       "129   2.80  Hydrus               Beta Hydri                                  "
       " 0h 25.8m  -77d 15'"},
      {161,
       "161   2.96  Aquarius             Alpha Aquarii              Sadalmelik       "
       "22h 05.8m   -0d 19'"},
      {283,
       "283   4.10  Carina               l Carinae                                   "
       " 9h 45.2m  -62d 30'"},
  };
  for (const auto& c : cases) EXPECT_EQ(lines[c.record], c.line);
}

TEST(CatalogueListing, EveryStarAgreesWithTheReferenceTableInAlignedColumns) {
  const std::vector<testing::ReferenceStar>& reference = testing::referenceStars();
  const std::vector<std::string> lines = splitLines(catalogueListing());
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(kStars));
  ASSERT_EQ(lines.size(), kStars + 1u);
  const std::string& header = lines[0];
  for (int record = 1; record <= kStars; ++record) {
    const testing::ReferenceStar& star = reference[record - 1];
    const std::string& line = lines[record];
    SCOPED_TRACE(line);
    EXPECT_EQ(line.size(), header.size()) << "the last column is right-aligned under its title";
    std::vector<std::string> columns = columnsOf(line);
    // Without a common name the line splits into six fields, as for record 36; an empty one at
    // index 4 keeps right ascension at 5 and declination at 6.
    if (columns.size() == 6) columns.insert(columns.begin() + 4, "");
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[0], std::to_string(star.record));
    EXPECT_EQ(columns[1], star.magnitude);
    EXPECT_EQ(columns[2], star.constellation);
    EXPECT_EQ(columns[3], star.scientificName);
    EXPECT_EQ(columns[4], star.commonName);
    // Numbers end under their titles, names start under theirs.
    EXPECT_EQ(line.find(columns[1]) + columns[1].size(), header.find("Mag") + 3);
    EXPECT_EQ(line.find(star.constellation), header.find("Constellation"));
    EXPECT_EQ(line.find(star.scientificName), header.find("Scientific name"));
    if (!star.commonName.empty()) {
      // Searched from the right, so that the same letters earlier in the line, in the
      // constellation or scientific name, are not taken for the common name.
      EXPECT_EQ(line.rfind(star.commonName), header.find("Common name"));
    }
    const Sexagesimal ra = readListed(columns[5], 'h');
    const Sexagesimal raExpected = readReference(star.raHours, star.raMinutes);
    EXPECT_FALSE(ra.negative);
    EXPECT_EQ(ra.whole, raExpected.whole);
    // Exact equality is right here: both values are parsed from decimal text with no arithmetic
    // after it, so equal decimals give the same double.
    EXPECT_EQ(ra.minutes, raExpected.minutes);
    EXPECT_EQ(line.find(columns[5]) + columns[5].size(), header.find("RA") + 2);
    const Sexagesimal dec = readListed(columns[6], 'd');
    const Sexagesimal decExpected = readReference(star.decDegrees, star.decMinutes);
    // Compared on its own, since for a star less than a degree south the whole degrees are 0 and
    // cannot show a lost sign.
    EXPECT_EQ(dec.negative, decExpected.negative);
    EXPECT_EQ(dec.whole, decExpected.whole);
    EXPECT_EQ(dec.minutes, decExpected.minutes);
  }
}

}  // namespace
}  // namespace noctilumen
