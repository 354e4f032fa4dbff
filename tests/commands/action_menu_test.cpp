// The action menu: its lines and colours, the validated action number, and the dispatch.
#include "commands/action_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/star_fixture.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::addStar;
using testing::HeadlessSession;

// Drives the action menu in a HeadlessSession, which feeds typed text to the program and lets the
// screen be read back by row, column and colour. showActionMenu fills rows 1 to 17 and leaves the
// cursor on row 18; readActionNumber asks from there and stores the result in state.actionNumber;
// dispatchAction starts the command of that number. The tests of the reader draw the menu first,
// because the rows they expect depend on it. The tests of the dispatch set the number themselves.
const std::vector<std::string> kMenu = {
    "The following actions are available:",
    "",
    "   1.  Find a Star by its Common Name.",
    "   2.  Find a Star by its Scientific Name.",
    "   3.  Find a Constellation by its Name.",
    "   4.  Print the Common Names of the Stars.",
    "   5.  Print the Scientific Names of the Stars.",
    "   6.  Move the stars farther apart.",
    "   7.  Move the stars closer together.",
    "   8.  Move the stars to the left.",
    "   9.  Move the stars to the right.",
    "  10.  Move the stars up.",
    "  11.  Move the stars down.",
    "  12.  Rotate the stars clockwise.",
    "  13.  Rotate the stars counter-clockwise.",
    "  14.  Quit.",
    "",
};

constexpr char kQuestion[] = "What action would you like to take?";
constexpr char kPrompt[] = "Enter a number between 1 and 14.? ";
constexpr char kRefusal[] = "The number must be between 1 and 14.";

// The prompt row as read back, trailing blanks removed.
std::string entered(const std::string& typed) {
  std::string row = kPrompt + typed;
  // With nothing typed, the blank that ends kPrompt goes too, so that the result matches a row
  // read back without its trailing blanks.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(ShowActionMenu, WritesTheSeventeenLinesInTheirColours) {
  HeadlessSession s;
  showActionMenu(s.console);
  for (int row = 1; row <= 17; ++row) EXPECT_EQ(s.row(row), kMenu[row - 1]) << "row " << row;
  // One colour for each of rows 1 to 16; row 17 is empty and has no character to check. Actions 1
  // to 3 are in colour 2, 4 and 5 in 6, 6 and 7 in 2, 8 to 13 in 6, and Quit in 7 like the
  // heading.
  const int colours[] = {7, 7, 2, 2, 2, 6, 6, 2, 2, 6, 6, 6, 6, 6, 6, 7};
  for (int row = 1; row <= 16; ++row) {
    const int length = static_cast<int>(kMenu[row - 1].size());
    for (int column = 1; column <= length; ++column) {
      EXPECT_EQ(s.colourAt(row, column), colours[row - 1]) << row << "," << column;
    }
  }
  // Eight blank rows are joined by seven line ends.
  EXPECT_EQ(s.rows(18, 25), std::string(7, '\n'));
  EXPECT_EQ(s.console.screen().cursorRow(), 18);
  EXPECT_EQ(s.console.screen().cursorColumn(), 1);
  EXPECT_EQ(s.console.screen().colour(), 7);
}

struct AcceptedEntry {
  const char* typed;
  float action;
};

TEST(ReadActionNumber, RoundsAnAcceptedEntryDown) {
  // The limits act on the number rounded down: 14.5 counts as 14 and is accepted, while 0.99 in
  // the next test counts as 0 and is refused.
  const AcceptedEntry entries[] = {{"4.9", 4}, {"14.5", 14}, {"1", 1}, {"13.99", 13}, {"14", 14}};
  for (const AcceptedEntry& entry : entries) {
    HeadlessSession s{std::string(entry.typed) + "\r"};
    showActionMenu(s.console);
    readActionNumber(s.state);
    EXPECT_EQ(s.state.actionNumber, entry.action) << entry.typed;
    EXPECT_EQ(s.row(18), kQuestion);
    EXPECT_EQ(s.row(19), entered(entry.typed));
    // An empty row under the prompt shows that no refusal was written.
    EXPECT_EQ(s.row(20), "") << entry.typed;
  }
}

TEST(ReadActionNumber, RefusesNumbersOutsideOneToFourteenAndAsksAgain) {
  for (const char* typed : {"0.99", "0", "15", "-1", "-0.5", ""}) {
    // The 3 after the wrong entry lets the reader finish; without an acceptable number it would go
    // on asking until the script ran out. An empty entry gets the refusal of the range check, not
    // the "?Redo from start" that letters get.
    HeadlessSession s{std::string(typed) + "\r3\r"};
    showActionMenu(s.console);
    readActionNumber(s.state);
    EXPECT_EQ(s.row(19), entered(typed));
    EXPECT_EQ(s.row(20), kRefusal) << typed;
    EXPECT_EQ(s.row(21), kQuestion) << typed;
    EXPECT_EQ(s.row(22), entered("3")) << typed;
    EXPECT_EQ(s.state.actionNumber, 3.0f);
  }
}

TEST(ReadActionNumber, ASecondWrongEntryScrollsTheMenuUp) {
  HeadlessSession s{"0\r15\r2\r"};
  showActionMenu(s.console);
  readActionNumber(s.state);
  // Before scrolling: message 20, question 21, prompt 22, message 23; the question and the
  // last prompt then each scroll the screen by one row.
  EXPECT_EQ(s.row(1), kMenu[2]);
  // Two scrolls move everything up by two: the empty menu row 17 is now row 15, and the first
  // question has gone from row 18 to row 16.
  EXPECT_EQ(s.row(15), kMenu[16]);
  EXPECT_EQ(s.row(16), kQuestion);
  EXPECT_EQ(s.row(17), entered("0"));
  EXPECT_EQ(s.row(18), kRefusal);
  EXPECT_EQ(s.row(19), kQuestion);
  EXPECT_EQ(s.row(20), entered("15"));
  EXPECT_EQ(s.row(21), kRefusal);
  EXPECT_EQ(s.row(22), kQuestion);
  EXPECT_EQ(s.row(23), entered("2"));
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.state.actionNumber, 2.0f);
}

TEST(ReadActionNumber, LettersAreRefusedByTheNumberReaderAlone) {
  HeadlessSession s{"abc\r5\r"};
  showActionMenu(s.console);
  readActionNumber(s.state);
  EXPECT_EQ(s.row(18), kQuestion);
  EXPECT_EQ(s.row(19), entered("abc"));
  EXPECT_EQ(s.row(20), "?Redo from start");
  // After letters only the prompt is repeated, not the question, so the second try stands directly
  // under the message.
  EXPECT_EQ(s.row(21), entered("5"));
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.screenText().find(kRefusal), std::string::npos);
  EXPECT_EQ(s.state.actionNumber, 5.0f);
}

// Every command starts with its own question on row 23; the script ends while it waits.
TEST(DispatchAction, StartsTheCommandOfEachNumber) {
  struct Case {
    float action;
    const char* question;
  };
  // Actions 4 and 5 are not listed because they draw at once and wait for no input; NameLabels
  // covers them.
  const Case cases[] = {
      {1, "Enter the name of a Star?"},
      {2, "Enter the name of a Star?"},
      {3, "Enter the name of a Constellation?"},
      {6, "Enter a factor between 1 and 10?"},
      {7, "Enter a factor between .1 and 1?"},
      {8, "How many degrees to the left?"},
      {9, "How many degrees to the right?"},
      {10, "How many degrees up?"},
      {11, "How many degrees down?"},
      {12, "How many degrees clockwise?"},
      {13, "How many degrees counter-clockwise?"},
  };
  for (const Case& c : cases) {
    // A new session for each case, with nothing typed, so the command throws InputEnded at its
    // first read and row 23 still shows its question.
    HeadlessSession s;
    s.state.actionNumber = c.action;
    EXPECT_THROW(dispatchAction(s.state), InputEnded) << c.action;
    EXPECT_EQ(s.row(23), c.question) << c.action;
  }
}

// The test framework builds a new fixture, and with it a new session, for each test. The catalogue
// counts from 1: Sirius becomes position[1] and Rigel position[2]. Sirius, with x and z at 0, is
// drawn on row 12 in column 40, and Rigel on row 7 in column 52.
class NameLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    addStar(s.state, {-1.46f, "Canis Major", "Alpha Canis Majoris", "Sirius", 0.0f, 1.0f, 0.0f});
    addStar(s.state, {1.5f, "Orion", "Beta Orionis", "Rigel", 0.1f, 1.0f, 0.1f});
  }
  HeadlessSession s;
};

TEST_F(NameLabels, ActionsFourAndFiveNameTheStarsWithoutMovingThem) {
  s.state.actionNumber = 4;
  dispatchAction(s.state);
  EXPECT_EQ(s.state.labelMode, LabelMode::common);
  // The 39 blanks put the star in column 40, so its name starts in column 41, where the colour is
  // checked next.
  EXPECT_EQ(s.row(12), std::string(39, ' ') + "@Sirius");
  EXPECT_EQ(s.colourAt(12, 41), 2);
  EXPECT_EQ(s.codeAt(7, 52), '*');
  EXPECT_EQ(s.colourAt(7, 53), 2);

  s.state.actionNumber = 5;
  dispatchAction(s.state);
  EXPECT_EQ(s.state.labelMode, LabelMode::scientific);
  EXPECT_EQ(s.row(12), std::string(39, ' ') + "@Alpha Canis Majoris");
  // The identity moves nothing, not even by rounding.
  EXPECT_EQ(s.state.catalogue.position[2].x, 0.1f);
  EXPECT_EQ(s.state.catalogue.position[2].y, 1.0f);
  EXPECT_EQ(s.state.catalogue.position[2].z, 0.1f);
  EXPECT_EQ(s.state.catalogue.position[1].x, 0.0f);
}

TEST_F(NameLabels, TheNextCommandDrawsWithoutNames) {
  s.state.actionNumber = 4;
  dispatchAction(s.state);
  // Answers the question of action 8 with zero degrees, so Sirius stays in column 40 and the row
  // can be compared with the one that had its name.
  s.face.typeKeys("0\r");
  s.state.actionNumber = 8;
  dispatchAction(s.state);
  // The mode is still common although no name was drawn, so labelMode alone does not make a
  // drawing show names; action 4 has to be chosen again.
  EXPECT_EQ(s.state.labelMode, LabelMode::common);
  EXPECT_EQ(s.row(12), std::string(39, ' ') + "@");
  EXPECT_EQ(s.screenText().find("Rigel"), std::string::npos);

  s.state.actionNumber = 4;
  dispatchAction(s.state);
  EXPECT_EQ(s.row(12), std::string(39, ' ') + "@Sirius");
}

}  // namespace
}  // namespace noctilumen
