// Searching by common name, scientific name and constellation: the rows of the question and
// its message, the capitalisation, and the star found brought to the centre.
#include "commands/name_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/load_catalogue.h"
#include "commands/star_fixture.h"
#include "commands/view_commands.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::addStar;
using testing::expectCentred;
using testing::HeadlessSession;

constexpr char kStarQuestion[] = "Enter the name of a Star?";
constexpr char kStarFailure[] = "Unable to locate the star as named.";

TEST(CapitaliseSearchText, RaisesOnlyALowerCaseFirstLetter) {
  struct Case {
    const char* typed;
    float action;
    const char* expected;
  };
  const Case cases[] = {
      {"sirius", 1, "Sirius"},
      {"alpha centauri", 2, "Alpha centauri"},
      {"q car", 1, "q car"},  // a letter and a word: left as typed
      {"p Carinae", 2, "p Carinae"},
      {"q car", 3, "Q car"},  // constellations have no such exception
      {"ursa major", 3, "Ursa major"},
      {"s", 1, "S"},
      {"z", 3, "Z"},
      {"a", 2, "A"},
      {"SIRIUS", 1, "SIRIUS"},
      {"`x", 1, "`x"},  // the codes just outside a to z
      {"{x", 3, "{x"},
      {"1 a", 3, "1 a"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    capitaliseSearchText(text, c.action);
    EXPECT_EQ(text, c.expected) << c.typed << " for action " << c.action;
  }
}

class SmallSky : public ::testing::Test {
 protected:
  void SetUp() override {
    sirius = addStar(s.state,
                     {-1.46f, "Canis Major", "Alpha Canis Majoris", "Sirius", 0.4f, -0.5f, 0.3f});
    vega = addStar(s.state, {0.03f, "Lyra", "Alpha Lyrae", "Vega", -0.2f, 0.1f, -0.9f});
  }

  void expectUnmoved() {
    EXPECT_EQ(s.state.catalogue.position[sirius].x, 0.4f);
    EXPECT_EQ(s.state.catalogue.position[vega].z, -0.9f);
  }

  HeadlessSession s;
  int sirius = 0;
  int vega = 0;
};

TEST_F(SmallSky, AFailedSearchAsksAgainUnderItsMessage) {
  s.face.typeKeys("SIRIUS\r" + std::string(50, 'x') + "\r");
  s.state.actionNumber = 1;
  EXPECT_THROW(findStar(s.state, StarNameField::common), InputEnded);
  EXPECT_EQ(s.rows(1, 21), std::string(20, '\n'));
  EXPECT_EQ(s.row(22), kStarFailure);
  EXPECT_EQ(s.row(23), kStarQuestion);
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.state.notFound, 1.0f);
  expectUnmoved();
}

// The prompt and its "? " take 26 columns. An entry that wraps scrolls up with the line break
// after Enter: 54 letters fill row 23 to column 80 and end on row 22, 70 letters end on rows 22
// and 23, 134 on rows 21 and 22, the longest, 255, on rows 20 to 23. Only the message row is
// emptied for the message; the rows above it keep the start of the entry.
TEST(FailedSearch, TheMessageStandsAloneOnItsRowAfterAWrappedEntry) {
  const std::string start = std::string(kStarQuestion) + " " + std::string(54, 'x');
  const struct {
    int letters;
    std::vector<std::pair<int, std::string>> rowsAbove;  // the rest of rows 1 to 21 is blank
  } cases[] = {
      {54, {}},
      {70, {}},
      {134, {{21, start}}},
      {255, {{20, start}, {21, std::string(80, 'x')}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.letters) + " letters");
    HeadlessSession session;
    session.face.typeKeys(std::string(c.letters, 'x') + "\r");
    session.state.actionNumber = 1;
    EXPECT_THROW(findStar(session.state, StarNameField::common), InputEnded);
    std::vector<std::string> above(21);
    for (const auto& [row, text] : c.rowsAbove) above[row - 1] = text;
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(session.row(row), above[row - 1]) << row;
    EXPECT_EQ(session.row(22), kStarFailure);
    EXPECT_EQ(session.row(23), kStarQuestion);
  }
}

TEST_F(SmallSky, AnEmptyEntryIsAskedAgainWithoutAMessage) {
  s.face.typeKeys("\r   \r");
  s.state.actionNumber = 3;
  EXPECT_THROW(findConstellation(s.state), InputEnded);
  EXPECT_EQ(s.rows(1, 22), std::string(21, '\n'));
  EXPECT_EQ(s.row(23), "Enter the name of a Constellation?");
  EXPECT_EQ(s.state.notFound, 1.0f);
  expectUnmoved();
}

TEST_F(SmallSky, AFailedAttemptThenAGoodOneCentresTheStar) {
  s.face.typeKeys("Deneb\rsir\r");
  s.state.actionNumber = 1;
  findStar(s.state, StarNameField::common);
  EXPECT_EQ(s.state.notFound, 0.0f);
  EXPECT_EQ(s.screenText().find("Unable"), std::string::npos);
  expectCentred(s, sirius, std::sqrt(0.5f));
}

TEST_F(SmallSky, TheConstellationsStarIsItsAlphaStar) {
  s.face.typeKeys("lyra\r");
  s.state.actionNumber = 3;
  findConstellation(s.state);
  expectCentred(s, vega, std::sqrt(0.86f));
}

struct SearchCase {
  float action;
  const char* typed;
  const char* found;  // the scientific name of the star centred, or nothing when none matches
};

int slotOf(const ProgramState& state, const std::string& scientificName) {
  for (int i = 1; i <= roundToInteger(state.starCount); ++i) {
    if (state.catalogue.scientificName[i] == scientificName) return i;
  }
  ADD_FAILURE() << scientificName << " is not in the catalogue";
  return 1;
}

void startSearch(ProgramState& state, float action) {
  state.actionNumber = action;
  if (action == 3.0f) {
    findConstellation(state);
  } else {
    findStar(state, action == 1.0f ? StarNameField::common : StarNameField::scientific);
  }
}

// The whole catalogue: prefixes, letter case, the first match in table order, the Alpha star.
TEST(SearchTheCatalogue, CentresTheFirstMatchOrSaysThereIsNone) {
  const SearchCase cases[] = {
      {1, "sirius", "Alpha Canis Majoris"},
      {1, "sir", "Alpha Canis Majoris"},
      {1, "SIRIUS", nullptr},
      {2, "alpha", "Alpha Canis Majoris"},
      {2, "alpha centauri", nullptr},
      {2, "Alpha Centauri", "Alpha Centauri"},
      {1, "Acrux", "Alpha Crucis1"},
      {1, "q Car", "q Carinae"},
      {1, "q car", nullptr},
      {2, "q Carinae", "q Carinae"},
      {3, "canis", "Alpha Canis Majoris"},
      {3, "Canis Mi", "Alpha Canis Minoris"},
      {3, "Triangulum", "Alpha Trianguli Australis"},
      {3, "Crux", "Alpha Crucis1"},
      {3, "Vela", nullptr},
      {3, "Sagittarius", nullptr},
      {3, "Draco", nullptr},
      {3, "Puppis", nullptr},
      {3, "Corvus", nullptr},
      {3, "Capricornus", nullptr},
      {3, "ursa major", nullptr},
      {3, "ursa", "Alpha Ursae Majoris"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.typed);
    HeadlessSession s;
    loadCatalogue(s.state);
    s.face.typeKeys(std::string(c.typed) + "\r");
    if (c.found == nullptr) {
      const PositionVector before = s.state.catalogue.position[1];
      EXPECT_THROW(startSearch(s.state, c.action), InputEnded);
      EXPECT_EQ(s.row(22),
                c.action == 3.0f ? "Unable to locate the constellation as named." : kStarFailure);
      EXPECT_EQ(s.state.notFound, 1.0f);
      EXPECT_EQ(s.state.catalogue.position[1].x, before.x);
      continue;
    }
    const int star = slotOf(s.state, c.found);
    const PositionVector p = s.state.catalogue.position[star];
    startSearch(s.state, c.action);
    expectCentred(s, star, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
  }
}

// Only rounding moves the sky: the star may step between the centre cell and the one below.
TEST(SearchTheCatalogue, FindingTheCentredStarAgainKeepsTheView) {
  HeadlessSession s{"Rigel\rRigel\r"};
  loadCatalogue(s.state);
  const int rigel = slotOf(s.state, "Beta Orionis");
  startSearch(s.state, 1);
  expectCentred(s, rigel, 1.0f);
  const PositionVector before = s.state.catalogue.position[1];
  startSearch(s.state, 1);
  expectCentred(s, rigel, 1.0f);
  EXPECT_NEAR(s.state.catalogue.position[1].x, before.x, 1e-6f);
  EXPECT_NEAR(s.state.catalogue.position[1].y, before.y, 1e-6f);
  EXPECT_NEAR(s.state.catalogue.position[1].z, before.z, 1e-6f);
}

TEST(SearchTheCatalogue, CentresAfterTheSkyWasSpreadAndTurned) {
  HeadlessSession s{"10\r10\r45\rsirius\r"};
  loadCatalogue(s.state);
  s.state.actionNumber = 6;
  scaleSky(s.state);
  scaleSky(s.state);
  s.state.actionNumber = 10;
  turnSky(s.state);
  const int sirius = slotOf(s.state, "Alpha Canis Majoris");
  startSearch(s.state, 1);
  expectCentred(s, sirius, 100.0f);
}

// Spreading by 2 is exact, so after 67 spreadings the star lies at (0, 2^66, 2^40), where
// x*x + y*y overflows; the search still brings it to the centre cell.
TEST(SearchAfterSpreading, FindsAndCentresAStarFarOut) {
  HeadlessSession s;
  const int star =
      addStar(s.state, {1.5f, "Orion", "Gamma Orionis", "Bellatrix", 0.0f, 0.5f, 0x1p-27f});
  std::string keys;
  for (int i = 0; i < 67; ++i) keys += "2\r";
  s.face.typeKeys(keys + "Bellatrix\r");
  s.state.actionNumber = 6;
  for (int i = 0; i < 67; ++i) scaleSky(s.state);
  EXPECT_EQ(s.state.catalogue.position[star].y, 0x1p66f);
  s.state.actionNumber = 1;
  findStar(s.state, StarNameField::common);
  EXPECT_EQ(s.state.catalogue.position[star].z, 0.0f);
  EXPECT_EQ(s.codeAt(12, 40), '*') << s.screenText();
}

// Vega found after spreading the real sky n times by 10. The float rotation leaves it about
// 1e-7 of its distance off the middle: up to 4 spreadings that is inside the centre cells, on
// the cell the last bits choose; at 5 and 6 off the centre cells, at (12,38) and (11,29), but
// still in view (as the independent model of the reviewed screens, tests/reviewed/sky_model.py,
// computes it), and those screens stay. From 7 on the rotation alone would put it out of the
// window and, past 1.8e19, with x*x + y*y overflowing; there it ends straight ahead,
// (0, distance, 0), in row 12, column 40.
TEST(SearchAfterSpreading, TheFoundStarStaysInTheMiddleHoweverFarTheSkyIsSpread) {
  struct Case {
    int spreadings;
    int row;
    int column;
  };
  const Case cases[] = {{0, 13, 39},  {1, 13, 39},  {2, 12, 39}, {4, 12, 39},
                        {5, 12, 38},  {6, 11, 29},  {7, 12, 40}, {8, 12, 40},
                        {12, 12, 40}, {20, 12, 40}, {37, 12, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spreadings) + " spreadings");
    HeadlessSession s;
    loadCatalogue(s.state);
    std::string keys;
    for (int i = 0; i < c.spreadings; ++i) keys += "10\r";
    s.face.typeKeys(keys + "vega\r");
    s.state.actionNumber = 6;
    for (int i = 0; i < c.spreadings; ++i) scaleSky(s.state);
    startSearch(s.state, 1);
    const int vega = slotOf(s.state, "Alpha Lyrae");
    EXPECT_EQ(s.codeAt(c.row, c.column), '@') << s.screenText();
    const PositionVector& p = s.state.catalogue.position[vega];
    const double distance = std::pow(10.0, c.spreadings);
    EXPECT_NEAR(p.y / distance, 1.0, 1e-5);
    if (c.spreadings >= 7) {
      EXPECT_EQ(p.x, 0.0f);
      EXPECT_EQ(p.z, 0.0f);
      EXPECT_EQ(s.rows(1, 23),
                std::string(11, '\n') + std::string(39, ' ') + "@" + std::string(11, '\n'));
    }
  }
}

}  // namespace
}  // namespace noctilumen
