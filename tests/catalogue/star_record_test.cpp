// The record reader: the forms of good records, and malformed ones refused with the field named.
#include "catalogue/star_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace noctilumen {
namespace {

// Runs readStarRecord over two lists: texts that must come back as the given fields, and texts
// that must be refused with std::invalid_argument. One test walks each list and puts the text in
// the trace, so a failure shows which row it belongs to. A further form of record needs a new row,
// not a new test.
struct GoodRecord {
  std::string_view text;
  StarRecord expected;
};

// The rows fix that quotes are stripped ("Vela" in quotes reads as Vela), that an empty name may
// be quoted or left bare, that leading zeros change nothing (00.3 is 0.3, -01 is -1), and that .5,
// 7. and +12 are numbers.
const GoodRecord kGoodRecords[] = {
    {"-1.46,Canis Major,Alpha Canis Majoris,Sirius,6,45.1,-16,43",
     {-1.46f, "Canis Major", "Alpha Canis Majoris", "Sirius", 6, 45.1f, -16, 43}},
    {R"(1.74,Grus,Alpha Gruis,"Al Na'ir",22,8.2,-46,58)",
     {1.74f, "Grus", "Alpha Gruis", "Al Na'ir", 22, 8.2f, -46, 58}},
    {R"(1.78,"Vela","Gamma Velorum","",8,9.5,-47,20)",
     {1.78f, "Vela", "Gamma Velorum", "", 8, 9.5f, -47, 20}},
    {"2.23,Orion,Delta Orionis,Mintaka,5,32.0,0,-17",
     {2.23f, "Orion", "Delta Orionis", "Mintaka", 5, 32, 0, -17}},
    {R"(2.96,Aquarius,Alpha Aquarii,Sadalmelik,22,5.8,00,-19)",
     {2.96f, "Aquarius", "Alpha Aquarii", "Sadalmelik", 22, 5.8f, 0, -19}},
    {R"(2.32,Scorpius,Delta Scorpii,"",16,00.3,-22,37)",
     {2.32f, "Scorpius", "Delta Scorpii", "", 16, 0.3f, -22, 37}},
    {"2.75,Virgo,Gamma Virginis,Porrima,12,41.7,-01,27",
     {2.75f, "Virgo", "Gamma Virginis", "Porrima", 12, 41.7f, -1, 27}},
    {"2.79,Eridanus,Beta Eridani,Cursa,5,7.7,-5,05",
     {2.79f, "Eridanus", "Beta Eridani", "Cursa", 5, 7.7f, -5, 5}},
    {"2.99,Sagittarius,Gamma Sagittarii,Alnasl,18,5.8,-30,25",
     {2.99f, "Sagittarius", "Gamma Sagittarii", "Alnasl", 18, 5.8f, -30, 25}},
    {"+3.5,Test,A Testis,,.5,7.,+12,0", {3.5f, "Test", "A Testis", "", 0.5f, 7, 12, 0}},
    {"999,eof,eof,eof,0,0,0,0", {999, "eof", "eof", "eof", 0, 0, 0, 0}},
};

TEST(StarRecordReader, ReadsEveryFormOfAGoodRecord) {
  for (const GoodRecord& good : kGoodRecords) {
    SCOPED_TRACE(good.text);
    const StarRecord r = readStarRecord(good.text);
    // Compared exactly, without a tolerance: the reader must give the very value of the float
    // literal, not one close to it.
    EXPECT_EQ(r.magnitude, good.expected.magnitude);
    EXPECT_EQ(r.constellation, good.expected.constellation);
    EXPECT_EQ(r.scientificName, good.expected.scientificName);
    EXPECT_EQ(r.commonName, good.expected.commonName);
    EXPECT_EQ(r.raHours, good.expected.raHours);
    EXPECT_EQ(r.raMinutes, good.expected.raMinutes);
    EXPECT_EQ(r.decDegrees, good.expected.decDegrees);
    EXPECT_EQ(r.decMinutes, good.expected.decMinutes);
  }
}

struct BadRecord {
  std::string_view text;
  std::string_view complaint;
};

// Field numbers count from 1. The empty text is one empty field, yet the complaint is that field 2
// is missing, not that field 1 is no number. A comma at the end opens a ninth, empty field, which
// is refused as an extra one.
const BadRecord kBadRecords[] = {
    {"1.5,Orion,Pi Orionis,,4,49.8,6", "field 8 (decMinutes) is missing"},
    {"1.5,Orion", "field 3 (scientificName) is missing"},
    {"", "field 2 (constellation) is missing"},
    {"1.5,Orion,Pi Orionis,,4,49.8,6,58,9", "field 8 (decMinutes) is followed by an extra field"},
    {"1.5,Orion,Pi Orionis,,4,49.8,6,58,", "field 8 (decMinutes) is followed by an extra field"},
    {"bright,Orion,Pi Orionis,,4,49.8,6,58", "field 1 (magnitude) is not a number"},
    {",Orion,Pi Orionis,,4,49.8,6,58", "field 1 (magnitude) is not a number"},
    {"1.5,Orion,Pi Orionis,,4,49.8.1,6,58", "field 6 (raMinutes) is not a number"},
    {"1.5,Orion,Pi Orionis,,4,4e1,6,58", "field 6 (raMinutes) is not a number"},
    {"1.5,Orion,Pi Orionis,,4, 49.8,6,58", "field 6 (raMinutes) is not a number"},
    {"1.5,Orion,Pi Orionis,,4,49.8,-,58", "field 7 (decDegrees) is not a number"},
    {"1.5,Orion,Pi Orionis,,4,49.8,+-6,58", "field 7 (decDegrees) is not a number"},
    {"1.5,Orion,Pi Orionis,,4,49.8,6,.", "field 8 (decMinutes) is not a number"},
    {R"(1.5,Orion,Pi Orionis,,"4",49.8,6,58)", "field 5 (raHours) is not a number"},
    {R"(1.74,Grus,Alpha Gruis,"Al Na'ir,22,8.2,-46,58)",
     "field 4 (commonName) has no closing quote"},
    {R"(1.74,Grus,Alpha Gruis,"Al" Na'ir,22,8.2,-46,58)",
     "field 4 (commonName) has text after its closing quote"},
};

TEST(StarRecordReader, RefusesMalformedRecordsNamingTheFieldAndTheText) {
  for (const BadRecord& bad : kBadRecords) {
    SCOPED_TRACE(bad.text);
    try {
      readStarRecord(bad.text);
      // Reached only when nothing was thrown. It marks the failure and lets the loop go on; an
      // exception of another type is not caught here and fails the test at once.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(bad.complaint), std::string::npos) << message;
      // The message must also quote the whole record, so for the empty record this looks for a
      // pair of quotes with nothing between them.
      EXPECT_NE(message.find("\"" + std::string(bad.text) + "\""), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace noctilumen
