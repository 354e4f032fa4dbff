// Searching by common name, scientific name and constellation: the rows of the question and
// its message, the capitalisation, and the star found brought to the centre.
#include "commands/name_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
  s.device.typeKeys("SIRIUS\r" + std::string(50, 'x') + "\r");
  s.state.actionNumber = 1;
  EXPECT_THROW(findStar(s.state, StarNameField::common), InputEnded);
  EXPECT_EQ(s.rows(1, 21), std::string(20, '\n'));
  EXPECT_EQ(s.row(22), kStarFailure);
  EXPECT_EQ(s.row(23), kStarQuestion);
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.state.notFound, 1.0f);
  expectUnmoved();
}

TEST_F(SmallSky, AnEmptyEntryIsAskedAgainWithoutAMessage) {
  s.device.typeKeys("\r   \r");
  s.state.actionNumber = 3;
  EXPECT_THROW(findConstellation(s.state), InputEnded);
  EXPECT_EQ(s.rows(1, 22), std::string(21, '\n'));
  EXPECT_EQ(s.row(23), "Enter the name of a Constellation?");
  EXPECT_EQ(s.state.notFound, 1.0f);
  expectUnmoved();
}

TEST_F(SmallSky, AFailedAttemptThenAGoodOneCentresTheStar) {
  s.device.typeKeys("Deneb\rsir\r");
  s.state.actionNumber = 1;
  findStar(s.state, StarNameField::common);
  EXPECT_EQ(s.state.notFound, 0.0f);
  EXPECT_EQ(s.screenText().find("Unable"), std::string::npos);
  expectCentred(s, sirius, std::sqrt(0.5f));
}

TEST_F(SmallSky, TheConstellationsStarIsItsAlphaStar) {
  s.device.typeKeys("lyra\r");
  s.state.actionNumber = 3;
  findConstellation(s.state);
  expectCentred(s, vega, std::sqrt(0.86f));
}

// Spreading by 2 is exact, so after 67 spreadings the star lies at (0, 2^66, 2^40), where
// x*x + y*y overflows; the search still brings it to the centre cell.
TEST(SearchAfterSpreading, FindsAndCentresAStarFarOut) {
  HeadlessSession s;
  const int star =
      addStar(s.state, {1.5f, "Orion", "Gamma Orionis", "Bellatrix", 0.0f, 0.5f, 0x1p-27f});
  std::string keys;
  for (int i = 0; i < 67; ++i) keys += "2\r";
  s.device.typeKeys(keys + "Bellatrix\r");
  s.state.actionNumber = 6;
  for (int i = 0; i < 67; ++i) scaleSky(s.state);
  EXPECT_EQ(s.state.catalogue.position[star].y, 0x1p66f);
  s.state.actionNumber = 1;
  findStar(s.state, StarNameField::common);
  EXPECT_EQ(s.state.catalogue.position[star].z, 0.0f);
  EXPECT_EQ(s.codeAt(12, 40), '*') << s.screenText();
}

}  // namespace
}  // namespace noctilumen
