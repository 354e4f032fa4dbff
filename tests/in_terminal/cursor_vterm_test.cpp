// Where the terminal's cursor is, and whether it shows: at a question it stands just after the
// prompt's "? " and what has been typed, shown; at a prompt for any key it is hidden. It is put
// right again after the window was too small to show the screen, whatever the request to
// enlarge the window did to it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;
const std::string kQuestion = "Enter a number between 1 and 14.? ";
// As the row reads with nothing typed: its trailing blank cut.
const std::string kQuestionAlone = "Enter a number between 1 and 14.?";
const int kQuestionRow = 19;
// Just after the question's "? ", in columns from 1.
const int kAfterTheQuestion = static_cast<int>(kQuestion.size()) + 1;

struct Cursor {
  int row = 0;  // from 1
  int column = 0;
  bool shown = false;
  bool operator==(const Cursor&) const = default;
};
void PrintTo(const Cursor& c, std::ostream* out) {
  *out << "(" << c.row << "," << c.column << ") " << (c.shown ? "shown" : "hidden");
}

Cursor cursorOf(const EmulatedTerminal& terminal) {
  return {terminal.cursorRow(), terminal.cursorColumn(), terminal.cursorVisible()};
}

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

bool showsTooSmall(const EmulatedTerminal& terminal) {
  std::string words;
  for (const std::string& row : terminal.rows()) words += row + " ";
  return words.find("Please enlarge it") != std::string::npos;
}

// Waits until the row starts with `text` and the cursor is as expected; the failure shows both.
void expectRowAndCursor(EmulatedTerminal& terminal, int row, const std::string& text,
                        Cursor expected) {
  EXPECT_TRUE(terminal.waitFor([&] {
    return terminal.row(row).starts_with(text) && cursorOf(terminal) == expected;
  })) << "cursor "
      << testing::PrintToString(cursorOf(terminal)) << ", expected "
      << testing::PrintToString(expected) << "\n"
      << terminal.dump();
}

struct QuestionCase {
  const char* name;
  std::string keys;  // typed at the title screen
  int row;           // the row the typed text ends on, and what that row starts with
  std::string rowStart;
  Cursor cursor;
};

// The menu's question on row 19 (the prompt of 34 characters), with nothing, one digit and a
// line that wraps typed: 46 digits fill the row to column 80, the other 14 stand on row 20.
const std::vector<QuestionCase> kQuestions = {
    {"nothingTyped", "xxx", kQuestionRow, kQuestionAlone, {kQuestionRow, kAfterTheQuestion, true}},
    {"oneDigit",
     "xxx1",
     kQuestionRow,
     kQuestion + "1",
     {kQuestionRow, kAfterTheQuestion + 1, true}},
    {"wrappedLine", "xxx" + std::string(60, '1'), 20, std::string(14, '1'), {20, 15, true}},
};

struct CursorCase {
  std::string terminalType;
  bool alternateScreen;
  QuestionCase question;
};
void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << c.terminalType << (c.alternateScreen ? "" : " without alternate screen") << " "
       << c.question.name;
}

class AtAQuestion : public testing::TestWithParam<CursorCase> {};

TEST_P(AtAQuestion, TheCursorStandsShownAfterWhatWasTyped) {
  const CursorCase& c = GetParam();
  EmulatedTerminal terminal(
      {.alternateScreen = c.alternateScreen, .environment = {"TERM=" + c.terminalType}});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  EXPECT_FALSE(terminal.cursorVisible());
  terminal.type(c.question.keys);
  expectRowAndCursor(terminal, c.question.row, c.question.rowStart, c.question.cursor);
}

std::vector<CursorCase> cursorCases() {
  std::vector<CursorCase> cases;
  for (const char* type : {"xterm-256color", "tmux-256color", "linux"}) {
    for (const bool alternateScreen : {true, false}) {
      for (const QuestionCase& question : kQuestions) {
        cases.push_back({type, alternateScreen, question});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, AtAQuestion, testing::ValuesIn(cursorCases()),
                         [](const auto& info) {
                           std::string name = info.param.terminalType;
                           std::erase(name, '-');
                           return name + (info.param.alternateScreen ? "_" : "_noAlternate_") +
                                  info.param.question.name;
                         });

// The request to enlarge the window hides the cursor; the screen that comes back with a larger
// window shows it again where the question waits, with the digit typed before the shrink.
TEST(CursorAfterATooSmallWindow, ComesBackShownAtTheQuestion) {
  for (const char* type : {"xterm-256color", "tmux-256color", "linux"}) {
    SCOPED_TRACE(type);
    EmulatedTerminal terminal({.environment = {std::string{"TERM="} + type}});
    terminal.start({kProgram});
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    terminal.type("xxx1");
    expectRowAndCursor(terminal, kQuestionRow, kQuestion + "1",
                       {kQuestionRow, kAfterTheQuestion + 1, true});
    terminal.resize(20, 60);
    ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal); })) << terminal.dump();
    EXPECT_FALSE(terminal.cursorVisible());
    terminal.resize(25, 80);
    expectRowAndCursor(terminal, kQuestionRow, kQuestion + "1",
                       {kQuestionRow, kAfterTheQuestion + 1, true});
  }
}

// Started in a window too small: the title comes with the cursor hidden once the window is
// large enough, and the first question shows it.
TEST(CursorAfterATooSmallWindow, StartedTooSmallTheFirstQuestionShowsIt) {
  EmulatedTerminal terminal({.rows = 20, .columns = 60});
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTooSmall(terminal); })) << terminal.dump();
  EXPECT_FALSE(terminal.cursorVisible());
  terminal.resize(25, 80);
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  EXPECT_FALSE(terminal.cursorVisible());
  terminal.type("xxx");
  expectRowAndCursor(terminal, kQuestionRow, kQuestionAlone,
                     {kQuestionRow, kAfterTheQuestion, true});
}

}  // namespace
}  // namespace noctilumen::terminal
