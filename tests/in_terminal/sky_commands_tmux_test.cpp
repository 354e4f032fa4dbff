// The sky in a real terminal: the first view, names, turns, a spreading, the three searches, a
// failed search, wrong menu entries and a long paste of keys, each screen compared cell by cell
// with a reviewed screen in tests/reviewed/.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/reviewed_screen.h"
#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

// Forty small turns and the common names, typed as one paste: a key lost or taken out of order
// anywhere would change the view at the end.
std::string longPaste() {
  std::string keys = "xy";
  for (int i = 0; i < 40; ++i) keys += (i % 3 == 0 ? "z9\r2.5\r" : "z10\r1\r");
  return keys + "z4\r";
}

struct ReviewedCase {
  std::string keys;  // x and y pass the title and the introduction, z the prompt under a sky
  std::string file;
  std::string toQuit = "z14\r";  // from the screen reached to the end of the program
};

// Names a case in the test's messages by its file.
void PrintTo(const ReviewedCase& reviewed, std::ostream* out) { *out << reviewed.file; }

void quit(TmuxSession& session, const std::string& keys) {
  session.typeText(keys);
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

class ReviewedSky : public testing::TestWithParam<ReviewedCase> {};

TEST_P(ReviewedSky, TheTerminalShowsTheReviewedScreen) {
  const ReviewedScreen expected = loadReviewedScreen(GetParam().file);
  ASSERT_EQ(expected.keys, GetParam().keys) << "the keys in " << GetParam().file << ".screen";
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText(GetParam().keys);
  const bool same = session.waitForScreen(
      [&](const StyledScreen& shown) { return differencesFrom(expected, shown).empty(); });
  ASSERT_TRUE(same) << differencesFrom(expected, session.styledScreen()) << session.dump();
  quit(session, GetParam().toQuit);
}

const ReviewedCase kCases[] = {
    {"xy", "first_view"},
    {"xyz4\r", "common_names"},
    {"xyz5\r", "scientific_names"},
    // The names are gone after the turn that follows them.
    {"xyz4\rz8\r10\r", "left_after_names"},
    {"xyz10\r5\r", "up"},
    {"xyz12\r30\r", "clockwise"},
    {"xyz6\r2\rz5\r", "spread_names"},
    {"xyz1\rsirius\r", "common_search"},
    {"xyz2\ralpha Lyr\r", "scientific_search"},
    // Orion's first star in the table is Rigel; its Alpha star, Betelgeuse, is centred.
    {"xyz3\rorion\r", "constellation_search"},
    // Vela has stars but none whose scientific name begins with "Alpha".
    {"xyz3\rvela\r", "failed_search", "orion\rz14\r"},
    {"xyz0\rabc\r15\r", "menu_wrong_entries", "14\r"},
    {longPaste(), "long_paste"},
    // A star within a millionth of a cell's edge, where a sine one unit off moves it a cell.
    {"xyz8\r13.750551\r", "last_bit_left"},
    {"xyz10\r15.966224\r", "last_bit_up"},
};

INSTANTIATE_TEST_SUITE_P(Sky, ReviewedSky, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.file; });

}  // namespace
}  // namespace noctilumen::e2e
