// The star table: its size and end, every record readable and equal to the reference table, the
// constellations, the magnitude classes and the records whose every field is fixed.
#include "catalogue/star_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/star_record.h"
#include "support/reference_stars.h"

namespace noctilumen {
namespace {

// Checks the star table both as parsed records and as raw text. The texts from starTable() go
// through readStarRecord once, are kept by stars(), and are handed out by star() under record
// numbers that start at 1. The tests hold these records against the reference table, against the
// lists written below and against fixed counts, while the written forms are compared on the raw
// text. The table has one entry more than this constant, the sentinel at its end, which is kept
// out of stars().
constexpr int kStars = 283;

// The records of the table, read once; index 0 is record 1.
const std::vector<StarRecord>& stars() {
  // The lambda runs on the first call and later calls share its vector, so the tests must not
  // depend on which of them runs first. If a record is refused, the exception leaves the static
  // unset and the next call reads the table again.
  static const std::vector<StarRecord> records = [] {
    std::vector<StarRecord> read;
    // Stops before the sentinel, which parses like a star and would otherwise add a constellation
    // named "eof" and a magnitude of 999 to the counts below.
    for (const std::string_view text : starTable().first(kStars)) {
      read.push_back(readStarRecord(text));
    }
    return read;
  }();
  return records;
}

// Record 283 is index 282. at() throws std::out_of_range for a number outside the table, record 0
// included, because -1 turns into a huge unsigned index.
const StarRecord& star(int record) { return stars().at(record - 1); }

TEST(StarTable, HoldsTheStarsThenTheSentinel) {
  const auto table = starTable();
  // ASSERT rather than EXPECT: on a wrong size the test stops before back(), front() and stars()
  // rely on the entries being there.
  ASSERT_EQ(table.size(), kStars + 1u);
  EXPECT_EQ(table.back(), "999,eof,eof,eof,0,0,0,0");
  EXPECT_EQ(table.front(), "-1.46,Canis Major,Alpha Canis Majoris,Sirius,6,45.1,-16,43");
  // This loop takes in the sentinel as well, so the end mark has to stay a well-formed record of
  // eight fields.
  for (const std::string_view text : table) {
    EXPECT_NO_THROW(readStarRecord(text)) << text;
  }
  // Keeps stars and sentinel apart: no star may bear the name "eof", and the bound of 10 lies far
  // below the 999 of the end mark.
  for (const StarRecord& s : stars()) {
    EXPECT_NE(s.scientificName, "eof");
    EXPECT_LE(s.magnitude, 10.0f) << s.scientificName;
  }
  const StarRecord sentinel = readStarRecord(table.back());
  EXPECT_EQ(sentinel.magnitude, 999.0f);
  EXPECT_EQ(sentinel.scientificName, "eof");
}

// Every record in table order against the reference table, every field: the searches take the
// first match, so order and letters matter, and the positions decide the sky.
TEST(StarTable, EveryRecordHoldsTheReferenceTableFieldsInTableOrder) {
  // The loop below runs over the reference table, so a row missing there would leave a star
  // uncompared; the sizes must agree first.
  ASSERT_EQ(testing::referenceStars().size(), static_cast<std::size_t>(kStars));
  for (const testing::ReferenceStar& expected : testing::referenceStars()) {
    // Paired by the record number in the reference row, not by the position of the loop.
    const StarRecord& actual = star(expected.record);
    SCOPED_TRACE("record " + std::to_string(expected.record) + ", " + expected.scientificName);
    EXPECT_EQ(actual.magnitude, testing::asFloat(expected.magnitude));
    EXPECT_EQ(actual.constellation, expected.constellation);
    EXPECT_EQ(actual.scientificName, expected.scientificName);
    EXPECT_EQ(actual.commonName, expected.commonName);
    EXPECT_EQ(actual.raHours, testing::asFloat(expected.raHours));
    EXPECT_EQ(actual.raMinutes, testing::asFloat(expected.raMinutes));
    EXPECT_EQ(actual.decDegrees, testing::asFloat(expected.decDegrees));
    EXPECT_EQ(actual.decMinutes, testing::asFloat(expected.decMinutes));
  }
}

TEST(StarTable, ScientificNamesAreUnique) {
  std::set<std::string> seen;
  for (const StarRecord& s : stars()) {
    // insert() gives false in second when the name was already there, so the name printed is that
    // of the repeat. The digits in "Alpha Crucis1" and "Alpha Crucis2" are what keeps those two
    // records apart here.
    EXPECT_TRUE(seen.insert(s.scientificName).second) << s.scientificName;
  }
}

TEST(StarTable, CommonNamesAreGivenForSomeStarsOnly) {
  int named = 0;
  // Zero means that no unnamed star has been met yet; it cannot be mistaken for a record, since
  // the numbers start at 1.
  int firstUnnamed = 0;
  for (int record = 1; record <= kStars; ++record) {
    if (!star(record).commonName.empty()) {
      ++named;
    } else if (firstUnnamed == 0) {
      firstUnnamed = record;
    }
  }
  EXPECT_EQ(named, 136);
  EXPECT_EQ(kStars - named, 147);
  EXPECT_EQ(firstUnnamed, 36);
  // Common names, unlike scientific ones, may repeat: these two records share theirs, so a common
  // name alone does not settle on one record.
  EXPECT_EQ(star(21).commonName, "Acrux");
  EXPECT_EQ(star(22).commonName, "Acrux");
}

// Ties the constellation field to the ending of the scientific names. For Crux the genitive is
// Crucis, five records belong to it, and the first Alpha is record 21, "Alpha Crucis1". The record
// counts of the list add up to 283, so a star moved from one constellation to another has to
// change two rows. Name and genitive must match the letters of the table exactly.
struct Constellation {
  std::string_view name;
  std::string_view genitive;
  int records;
  int firstAlpha;  // 0: no scientific name of the constellation begins with "Alpha"
};

// clang-format off
const Constellation kConstellations[] = {
    {"Andromeda", "Andromedae", 4, 57},
    {"Aquarius", "Aquarii", 3, 161},
    {"Aquila", "Aquilae", 6, 12},
    {"Ara", "Arae", 4, 163},
    {"Aries", "Arietis", 2, 51},
    {"Auriga", "Aurigae", 6, 6},
    {"Bootes", "Bootis", 6, 3},
    {"Canes Venatici", "Canum Venaticorum", 1, 152},
    {"Canis Major", "Canis Majoris", 7, 1},
    {"Canis Minor", "Canis Minoris", 2, 8},
    {"Capricornus", "Capricorni", 2, 0},
    {"Carina", "Carinae", 12, 2},
    {"Cassiopeia", "Cassiopeiae", 6, 68},
    {"Centaurus", "Centauri", 13, 4},
    {"Cepheus", "Cephei", 6, 88},
    {"Cetus", "Ceti", 6, 95},
    {"Circinus", "Circini", 1, 208},
    {"Columba", "Columbae", 2, 104},
    {"Corona Borealis", "Coronae Borealis", 1, 71},
    {"Corvus", "Corvi", 4, 0},
    {"Crux", "Crucis", 5, 21},
    {"Cygnus", "Cygni", 6, 18},
    {"Dorado", "Doradus", 1, 227},
    {"Draco", "Draconis", 6, 0},
    {"Eridanus", "Eridani", 4, 10},
    {"Gemini", "Geminorum", 7, 47},
    {"Grus", "Gruis", 3, 30},
    {"Hercules", "Herculis", 7, 190},
    {"Hydra", "Hydrae", 6, 48},
    {"Hydrus", "Hydri", 3, 141},
    {"Indis", "Indi", 1, 191},
    {"Leo", "Leonis", 7, 20},
    {"Lepus", "Leporis", 4, 99},
    {"Libra", "Librae", 3, 126},
    {"Lupus", "Lupi", 6, 77},
    {"Lynx", "Lyncis", 1, 207},
    {"Lyra", "Lyrae", 3, 5},
    {"Musca", "Muscae", 2, 115},
    {"Ophiuchus", "Ophiuchi", 9, 60},
    {"Orion", "Orionis", 11, 9},
    {"Pavo", "Pavonis", 2, 45},
    {"Pegasus", "Pegasi", 6, 94},
    {"Perseus", "Persei", 7, 33},
    {"Phoenix", "Phoenicis", 3, 85},
    {"Pictor", "Pictoris", 1, 226},
    {"Piscis Austrinus", "Piscis Austrini", 1, 16},
    {"Puppis", "Puppis", 7, 0},
    {"Reticulum", "Reticuli", 1, 241},
    {"Sagittarius", "Sagittarii", 11, 0},
    {"Scorpius", "Scorpii", 15, 15},
    {"Serpens", "Serpentis", 2, 107},
    {"Taurus", "Tauri", 6, 13},
    {"Triangulum", "Trianguli", 2, 261},
    {"Triangulum Australe", "Trianguli Australis", 3, 43},
    {"Tucana", "Tucanae", 1, 148},
    {"Ursa Major", "Ursae Majoris", 13, 35},
    {"Ursa Minor", "Ursae Minoris", 3, 49},
    {"Vela", "Velorum", 6, 0},
    {"Virgo", "Virginis", 4, 14},
};
// clang-format on

// The scientific name without its first word; "Crucis1" and "Crucis2" count as "Crucis".
std::string genitiveOf(const std::string& scientificName) {
  // Cuts at the first blank only, so "Alpha Canis Majoris" gives "Canis Majoris". A name without a
  // blank comes back whole, because npos + 1 wraps to 0.
  std::string genitive = scientificName.substr(scientificName.find(' ') + 1);
  // Just these two endings lose their digit. Any other numbered name would keep it and then fail
  // the lookup of the genitive.
  if (genitive == "Crucis1" || genitive == "Crucis2") genitive.pop_back();
  return genitive;
}

TEST(StarTable, EveryConstellationHasItsRecordsAndFirstAlpha) {
  std::map<std::string, int> records;
  std::map<std::string, int> firstAlpha;
  for (int record = 1; record <= kStars; ++record) {
    const StarRecord& s = star(record);
    ++records[s.constellation];
    // The contains() check keeps the lowest record number: for Crux 21 is stored, and 22, also an
    // Alpha, does not replace it.
    if (s.scientificName.starts_with("Alpha") && !firstAlpha.contains(s.constellation)) {
      firstAlpha[s.constellation] = record;
    }
  }
  // Must come before the loop, where records[name] adds an entry of 0 for a name the table lacks.
  // Equal sizes, together with a count above 0 in each listed row, also show that the table has no
  // constellation outside the list.
  EXPECT_EQ(records.size(), std::size(kConstellations));
  int withoutAlpha = 0;
  for (const Constellation& c : kConstellations) {
    const std::string name(c.name);
    EXPECT_EQ(records[name], c.records) << name;
    if (c.firstAlpha == 0) {
      // Asked with contains(), since firstAlpha[name] would insert the very entry that must not
      // exist.
      EXPECT_FALSE(firstAlpha.contains(name)) << name;
      ++withoutAlpha;
    } else {
      // A constellation that has lost its Alpha yields 0 here, which differs from the expected
      // record number and so fails.
      EXPECT_EQ(firstAlpha[name], c.firstAlpha) << name;
    }
  }
  EXPECT_EQ(withoutAlpha, 6);
}

TEST(StarTable, ConstellationFollowsFromTheGenitive) {
  std::map<std::string, std::string> constellationOf;
  for (const Constellation& c : kConstellations) {
    constellationOf[std::string(c.genitive)] = std::string(c.name);
  }
  for (const StarRecord& s : stars()) {
    const std::string genitive = genitiveOf(s.scientificName);
    // ASSERT stops the test at an unknown genitive; the lookup on the next line would otherwise
    // insert an empty name and compare with that.
    ASSERT_TRUE(constellationOf.contains(genitive)) << s.scientificName;
    EXPECT_EQ(s.constellation, constellationOf[genitive]) << s.scientificName;
  }
}

enum class MagnitudeClass { brightest, bright, middle, faint };

// The plotter's classes: a magnitude equal to a bound belongs to the brighter class.
MagnitudeClass classOf(float magnitude) {
  // The bounds rise, so each return can rely on the ones before it. The f suffixes matter: 2.99f
  // lies slightly above the double 2.99, so a star read as 2.99 and compared with a plain 2.99
  // would drop into the faint class.
  if (magnitude <= 0.99f) return MagnitudeClass::brightest;
  if (magnitude <= 1.99f) return MagnitudeClass::bright;
  if (magnitude <= 2.99f) return MagnitudeClass::middle;
  return MagnitudeClass::faint;
}

// Works from the record number alone, without looking at the magnitude, so that it can be held
// against classOf() as an independent answer.
MagnitudeClass expectedClass(int record) {
  // Faint stars that stand between the middle ones, for example record 52 with 3.04 and record 159
  // with 3.24.
  const std::set<int> fainterAmongMiddle = {52, 159, 168, 170, 172};
  if (record <= 15) return MagnitudeClass::brightest;
  if (record <= 48) return MagnitudeClass::bright;
  if (record <= 174 && !fainterAmongMiddle.contains(record)) return MagnitudeClass::middle;
  return MagnitudeClass::faint;
}

TEST(StarTable, MagnitudesFallIntoTheirClassesInTableOrder) {
  std::map<MagnitudeClass, int> counts;
  for (int record = 1; record <= kStars; ++record) {
    const MagnitudeClass c = classOf(star(record).magnitude);
    EXPECT_EQ(c, expectedClass(record)) << "record " << record << ": " << star(record).magnitude;
    ++counts[c];
  }
  // The counts follow from expectedClass(): records 1 to 15, then 16 to 48 (33), then 49 to 174
  // without the five exceptions (126 - 5 = 121), and the rest, 109 + 5 = 114. Together they make
  // 283.
  EXPECT_EQ(counts[MagnitudeClass::brightest], 15);
  EXPECT_EQ(counts[MagnitudeClass::bright], 33);
  EXPECT_EQ(counts[MagnitudeClass::middle], 121);
  EXPECT_EQ(counts[MagnitudeClass::faint], 114);
  // These stars lie exactly on the bound of the middle class, so they show that the comparison
  // there includes the bound.
  for (const int record : {167, 171, 173}) {
    EXPECT_EQ(star(record).magnitude, 2.99f) << "record " << record;
  }
}

TEST(StarTable, RecordsStandRoughlyBrightestFirst) {
  int brighterThanBefore = 0;
  for (int record = 2; record <= kStars; ++record) {
    // A smaller magnitude is a brighter star. Record 10 (0.46) after record 9 (0.5) counts as one
    // step back; equal neighbours do not count. The total pins the order of the table, which is
    // not fully sorted.
    if (star(record).magnitude < star(record - 1).magnitude) ++brighterThanBefore;
  }
  EXPECT_EQ(brighterThanBefore, 90);
  EXPECT_EQ(star(1).magnitude, -1.46f);
  EXPECT_EQ(star(kStars).magnitude, 4.10f);
}

// Pairs a number as star() takes it, counted from 1, with the eight fields in the order of the
// record text.
struct GivenRecord {
  int record = 0;
  StarRecord fields;
};

// The records whose every field is fixed.
// clang-format off
const GivenRecord kGivenRecords[] = {
    {1, {-1.46f, "Canis Major", "Alpha Canis Majoris", "Sirius", 6, 45.1f, -16, 43}},
    {2, {-0.72f, "Carina", "Alpha Carinae", "Canopus", 6, 24, -52, 42}},
    {3, {-0.04f, "Bootes", "Alpha Bootis", "Arcturus", 14, 15.6f, 19, 11}},
    {4, {0.0f, "Centaurus", "Alpha Centauri", "Rigil Kentaurus", 14, 39.6f, -60, 50}},
    {5, {0.03f, "Lyra", "Alpha Lyrae", "Vega", 18, 37, 38, 47}},
    {7, {0.12f, "Orion", "Beta Orionis", "Rigel", 5, 14.5f, -8, 12}},
    {9, {0.5f, "Orion", "Alpha Orionis", "Betelgeuse", 5, 55.2f, 7, 24}},
    {10, {0.46f, "Eridanus", "Alpha Eridani", "Achernar", 1, 37.7f, -57, 14}},
    {16, {1.16f, "Piscis Austrinus", "Alpha Piscis Austrini", "Formalhaut", 22, 57.6f, -29, 3}},
    {21, {1.41f, "Crux", "Alpha Crucis1", "Acrux", 12, 26.6f, -63, 6}},
    {22, {1.88f, "Crux", "Alpha Crucis2", "Acrux", 12, 26.6f, -62, 6}},
    {25, {1.64f, "Orion", "Gamma Orionis", "Bellatrix", 5, 25.1f, 6, 21}},
    {29, {1.7f, "Orion", "Epsilon Orionis", "Alnilam", 5, 36.2f, -1, 12}},
    {30, {1.74f, "Grus", "Alpha Gruis", "Al Na'ir", 22, 8.2f, -46, 58}},
    {31, {1.77f, "Orion", "Zeta Orionis", "Alnitak", 5, 40.8f, -1, 57}},
    {36, {1.78f, "Vela", "Gamma Velorum", "", 8, 9.5f, -47, 20}},
    {49, {2.02f, "Ursa Minor", "Alpha Ursae Minoris", "Polaris", 2, 31.8f, 89, 52}},
    {52, {3.04f, "Cetus", "Omicron Ceti", "Mira", 2, 19.3f, -2, 59}},
    {58, {2.06f, "Orion", "Kappa Orionis", "Saiph", 5, 47.8f, -9, 40}},
    {66, {2.23f, "Orion", "Delta Orionis", "Mintaka", 5, 32, 0, -17}},
    {79, {2.32f, "Scorpius", "Delta Scorpii", "", 16, 0.3f, -22, 37}},
    {123, {2.76f, "Orion", "Iota Orionis", "", 5, 35.4f, -5, 55}},
    {124, {2.75f, "Virgo", "Gamma Virginis", "Porrima", 12, 41.7f, -1, 27}},
    {129, {2.8f, "Hydrus", "Beta Hydri", "", 0, 25.8f, -77, 15}},
    {131, {2.79f, "Eridanus", "Beta Eridani", "Cursa", 5, 7.7f, -5, 5}},
    {146, {2.91f, "Aquarius", "Beta Aquarii", "Saladsuud", 21, 31.6f, -5, 34}},
    {159, {3.24f, "Eridanus", "Theta Eridani", "Acamar", 2, 58.3f, -40, 18}},
    {161, {2.96f, "Aquarius", "Alpha Aquarii", "Sadalmelik", 22, 5.8f, 0, -19}},
    {167, {2.99f, "Sagittarius", "Gamma Sagittarii", "Alnasl", 18, 5.8f, -30, 25}},
    {191, {3.11f, "Indis", "Alpha Indi", "", 20, 37.6f, -47, 17}},
    {205, {3.19f, "Orion", "Pi Orionis", "", 4, 49.8f, 6, 58}},
    {211, {3.6f, "Vela", "N Velorum", "", 9, 30.6f, -40, 28}},
    {222, {3.23f, "Aquila", "Theta Aquilae", "", 20, 11.3f, 0, -49}},
    {238, {3.36f, "Orion", "Eta Orionis", "", 5, 24.5f, -2, 24}},
    {249, {3.37f, "Virgo", "Zeta Virginis", "", 13, 34.7f, 0, -35}},
    {256, {3.39f, "Orion", "Lambda Orionis", "", 5, 35.1f, 9, 56}},
    {257, {3.41f, "Lupus", "Eta Lupi", "", 16, 0.1f, -38, 23}},
    {259, {3.4f, "Carina", "q Carinae", "q Car", 10, 17.1f, -61, 20}},
    {271, {3.53f, "Hercules", "Eta Herculis", "", 16, 42.9f, 38, 55}},
    {280, {3.51f, "Sagittarius", "Xi Sagittarii", "", 18, 57.7f, -21, 6}},
    {281, {3.54f, "Taurus", "Epsilon Tauri", "", 4, 28.6f, 19, 11}},
    {282, {3.75f, "Cepheus", "Delta Cephei", "", 22, 29.2f, 58, 25}},
    {283, {4.1f, "Carina", "l Carinae", "", 9, 45.2f, -62, 30}},
};
// clang-format on

TEST(StarTable, FixedRecordsHoldEveryFieldAsGiven) {
  // The expected values stand in this file, so a change made alike to the star table and the
  // reference table still shows for these records.
  for (const GivenRecord& given : kGivenRecords) {
    const StarRecord& expected = given.fields;
    const StarRecord& actual = star(given.record);
    SCOPED_TRACE("record " + std::to_string(given.record));
    EXPECT_EQ(actual.magnitude, expected.magnitude);
    EXPECT_EQ(actual.constellation, expected.constellation);
    EXPECT_EQ(actual.scientificName, expected.scientificName);
    EXPECT_EQ(actual.commonName, expected.commonName);
    EXPECT_EQ(actual.raHours, expected.raHours);
    EXPECT_EQ(actual.raMinutes, expected.raMinutes);
    EXPECT_EQ(actual.decDegrees, expected.decDegrees);
    EXPECT_EQ(actual.decMinutes, expected.decMinutes);
  }
}

// The record text itself keeps the written forms: leading zeros, the sign on the minutes near
// the equator, and quotes only for the empty names and "Al Na'ir".
TEST(StarTable, FixedRecordsKeepTheirWrittenForms) {
  // Needed because parsing hides the spelling: "-5" in record 131 and "-05" in record 146 both
  // read as -5, and "3.40" in record 259 reads the same as 3.4.
  const std::map<int, std::string_view> texts = {
      {21, "1.41,Crux,Alpha Crucis1,Acrux,12,26.6,-63,06"},
      {30, R"(1.74,Grus,Alpha Gruis,"Al Na'ir",22,8.2,-46,58)"},
      {36, R"(1.78,Vela,Gamma Velorum,"",8,9.5,-47,20)"},
      {66, "2.23,Orion,Delta Orionis,Mintaka,5,32.0,0,-17"},
      {79, R"(2.32,Scorpius,Delta Scorpii,"",16,00.3,-22,37)"},
      {124, "2.75,Virgo,Gamma Virginis,Porrima,12,41.7,-01,27"},
      {131, "2.79,Eridanus,Beta Eridani,Cursa,5,7.7,-5,05"},
      {146, "2.91,Aquarius,Beta Aquarii,Saladsuud,21,31.6,-05,34"},
      {161, "2.96,Aquarius,Alpha Aquarii,Sadalmelik,22,5.8,00,-19"},
      {222, R"(3.23,Aquila,Theta Aquilae,"",20,11.3,0,-49)"},
      {249, R"(3.37,Virgo,Zeta Virginis,"",13,34.7,0,-35)"},
      {259, "3.40,Carina,q Carinae,q Car,10,17.1,-61,20"},
  };
  for (const auto& [record, text] : texts) {
    // Goes to starTable() directly, since stars() keeps parsed values only; the index is again one
    // less than the record number.
    EXPECT_EQ(starTable()[record - 1], text) << "record " << record;
  }
}

TEST(StarTable, FieldsLieInTheirRanges) {
  for (const StarRecord& s : stars()) {
    SCOPED_TRACE(s.scientificName);
    // The bounds are inclusive and tight. Records 1 and 283 hold the two limits of magnitude,
    // "Triangulum Australe" has the 19 letters and blanks allowed, "Rigil Kentaurus" the 15, and
    // record 49 stands at 89 degrees. A new star may therefore need a wider bound.
    EXPECT_GE(s.magnitude, -1.46f);
    EXPECT_LE(s.magnitude, 4.10f);
    EXPECT_GE(s.constellation.size(), 3u);
    EXPECT_LE(s.constellation.size(), 19u);
    EXPECT_LE(s.scientificName.size(), 25u);
    EXPECT_LE(s.commonName.size(), 15u);
    EXPECT_GE(s.raHours, 0.0f);
    EXPECT_LE(s.raHours, 23.0f);
    EXPECT_GE(s.raMinutes, 0.1f);
    EXPECT_LE(s.raMinutes, 59.7f);
    EXPECT_GE(s.decDegrees, -77.0f);
    EXPECT_LE(s.decDegrees, 89.0f);
    // Negative minutes are allowed down to record 222, whose declination is written 0,-49.
    EXPECT_GE(s.decMinutes, -49.0f);
    EXPECT_LE(s.decMinutes, 59.0f);
  }
}

TEST(StarTable, OnlyNearEquatorStarsCarryTheSignOnTheMinutes) {
  // Zero degrees cannot carry a usable minus sign, as -0 equals 0, so these four stars put it on
  // the minutes: 0,-17 in record 66 lies 17 minutes south of the equator. Elsewhere the degrees
  // hold the sign for both parts, as in -16,43, and the minutes stay unsigned.
  const std::set<int> nearEquator = {66, 161, 222, 249};
  for (int record = 1; record <= kStars; ++record) {
    const StarRecord& s = star(record);
    if (nearEquator.contains(record)) {
      EXPECT_EQ(s.decDegrees, 0.0f) << "record " << record;
      EXPECT_LT(s.decMinutes, 0.0f) << "record " << record;
    } else {
      EXPECT_GE(s.decMinutes, 0.0f) << "record " << record;
    }
  }
}

}  // namespace
}  // namespace noctilumen
