// The painter's bytes, for xterm-256color's description: counted for a few changes worked out
// by hand, and replayed in an emulated terminal for many random ones, which must end on the
// screen asked for.
#include "console/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/paint_strings.h"
#include "support/model_screen.h"
#include "terminal_face/terminal_type.h"

namespace noctilumen {
namespace {

// xterm-256color's strings, in the program's modes (a line feed only moves down).
PaintStrings xtermStrings(bool colours) {
  return paintStrings(descriptionOf("xterm-256color"), true, colours);
}

GlyphTable unicodeGlyphs() { return glyphTable(descriptionOf("xterm-256color"), true); }

// Each code's glyph as the code page's own conversion writes it.
TEST(GlyphTable, UnicodeGlyphsAreTheCodePagesUtf8) {
  const GlyphTable glyphs = unicodeGlyphs();
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(glyphs[static_cast<std::size_t>(code)].bytes,
              cp437TextToUtf8(std::string(1, static_cast<char>(code))))
        << "code " << code;
  }
}

class ScreenPainterTest : public ::testing::Test {
 protected:
  ScreenPainter painter{xtermStrings(true), unicodeGlyphs()};
};

// The model's screen as the terminal shows it, in 25 rows.
ShownScreen shownOf(const TextScreen& screen) {
  ShownScreen shown;
  for (int row = 1; row <= kScreenRows; ++row) shown.rows.push_back(screen.rowCells(row));
  shown.cursorRow = screen.cursorRow() - 1;
  shown.cursorColumn = screen.cursorColumn() - 1;
  shown.cursorShown = screen.cursorVisible();
  return shown;
}

TEST_F(ScreenPainterTest, ATypedCharacterIsOneByte) {
  TextScreen screen;
  screen.moveCursor(19, 1);
  screen.writeText("Enter a number between 1 and 14.? ");
  screen.setCursorVisible(true);
  painter.repaint(shownOf(screen));
  screen.putCharacter('8');
  EXPECT_EQ(painter.paint(shownOf(screen)), "8");
}

// Each case from the screen that `before` makes to the one that `after` makes; the bytes are
// xterm's, worked out by hand as the shortest under the painter's rules.
struct Change {
  const char* what;
  void (*before)(TextScreen&);
  void (*after)(TextScreen&);
  std::string bytes;
};

const Change kChanges[] = {
    // The address is shorter than four line feeds and a move right; green is set, on the
    // black the whole screen was erased in.
    {"one green letter on a blank screen", [](TextScreen&) {},
     [](TextScreen& s) {
       s.moveCursor(5, 10);
       s.setColour(2);
       s.writeText("A");
     },
     "\x1B[5;10H\x1B[32mA"},
    // After the last column the wrap is pending: a carriage return, then erase the row.
    {"a full row erased", [](TextScreen& s) { s.writeText(std::string(kScreenColumns, 'x')); },
     [](TextScreen&) {}, "\r\x1B[K"},
    // Sixteen rows of text give way to one line low down: the whole screen erased, a row
    // address, the line and its last blank written rather than a move right.
    {"the menu replaced by a question",
     [](TextScreen& s) {
       for (int row = 1; row <= 16; ++row) s.writeLine("   1.  Find a Star by its Common Name.");
       s.setCursorVisible(true);
     },
     [](TextScreen& s) {
       s.clear();
       s.moveCursor(23, 1);
       s.writeText("How many degrees to the left? ");
       s.setCursorVisible(true);
     },
     "\x1B[H\x1B[2J\x1B[23dHow many degrees to the left? "},
    // Bright (bold) needs the attributes reset to be undone; the colour is set again after.
    // The cursor stood after "AB": one step back.
    {"bold taken back",
     [](TextScreen& s) {
       s.setColour(15);
       s.writeText("AB");
     },
     [](TextScreen& s) {
       s.setColour(15);
       s.writeText("A");
       s.setColour(7);
       s.writeText("C");
     },
     "\b\x1B(B\x1B[m\x1B[37m\x1B[40mC"},
};

TEST_F(ScreenPainterTest, ChangesWorkedOutByHand) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    TextScreen before;
    change.before(before);
    TextScreen after;
    change.after(after);
    ScreenPainter fresh{xtermStrings(true), unicodeGlyphs()};
    fresh.repaint(shownOf(before));
    EXPECT_EQ(fresh.paint(shownOf(after)), change.bytes);
  }
}

// Where colours are not drawn, a bright green letter is only bright, and the repaint erases in
// the terminal's own colours.
TEST_F(ScreenPainterTest, WithoutColoursOnlyBrightnessAndBlinkingAreDrawn) {
  ScreenPainter plain{xtermStrings(false), unicodeGlyphs()};
  EXPECT_EQ(plain.repaint(shownOf(TextScreen{})), "\x1B(B\x1B[m\x1B[H\x1B[2J\x1B[?25l");
  TextScreen letter;
  letter.moveCursor(5, 10);
  letter.setColour(2 + 8 + 16);
  letter.writeText("A");
  EXPECT_EQ(plain.paint(shownOf(letter)), "\x1B[5;10H\x1B[1m\x1B[5mA");
}

// After the window's last column, xterm waits for the next glyph to wrap (a carriage return and
// a line feed go to the next row); a terminal without that delay is already there, and would
// scroll if its bottom right cell were written.
TEST_F(ScreenPainterTest, TheLastColumnWrapsAsTheTerminalSays) {
  TextScreen full;
  full.writeText(std::string(kScreenColumns, 'x') + "y");
  // 78 x (one, then repeated 77 times more), the last two columns' x written, then y.
  const std::string xs = "\x1B[37mx\x1B[77bxx";
  PaintStrings wrapsAtOnce = xtermStrings(true);
  wrapsAtOnce.pendingWrap = false;
  ScreenPainter atOnce{wrapsAtOnce, unicodeGlyphs()};
  atOnce.repaint(shownOf(TextScreen{}));
  EXPECT_EQ(atOnce.paint(shownOf(full)), xs + "y");
  painter.repaint(shownOf(TextScreen{}));
  EXPECT_EQ(painter.paint(shownOf(full)), xs + "\r\ny");

  // The bottom right cell is never written; the terminal shows the row without it.
  TextScreen lastRow;
  lastRow.moveCursor(kScreenRows, 1);
  lastRow.writeText(std::string(kScreenColumns, 'x'));
  TextScreen shown;
  shown.moveCursor(kScreenRows, 1);
  shown.writeText(std::string(kScreenColumns - 1, 'x'));
  terminal::EmulatedTerminal terminal;
  terminal.feed(atOnce.repaint(shownOf(TextScreen{})));
  terminal.feed(atOnce.paint(shownOf(lastRow)));
  EXPECT_EQ(terminal::differences(shown, terminal), "");
}

// A screen of random cells: mostly blank, some text in any colour, bright or blinking.
TextScreen randomScreen(std::mt19937& random) {
  TextScreen screen;
  std::uniform_int_distribution<int> percent(0, 99), code(1, 255), colour(0, 31),
      row(1, kScreenRows), column(1, kScreenColumns);
  const int density = percent(random);
  for (int r = 1; r <= kScreenRows; ++r) {
    const bool blankRow = percent(random) < 40;
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (blankRow || percent(random) >= density) continue;
      screen.moveCursor(r, c);
      screen.setColour(colour(random));
      screen.putCharacter(static_cast<std::uint8_t>(code(random)));
    }
  }
  screen.moveCursor(row(random), column(random));
  screen.setCursorVisible(percent(random) < 50);
  return screen;
}

// Blanks the cells of a row from one column to another (not included), in a colour.
void blankCells(TextScreen& screen, int row, int from, int to, int colour) {
  screen.setColour(colour);
  for (int column = from; column < to; ++column) {
    screen.moveCursor(row, column);
    screen.blankCellAtCursor();
  }
}

// A change of the kind the program makes: a typed character or a redrawn star; rows whose tail
// goes blank, or a blank run inside them; a blank bottom; an earlier screen back; or anything.
TextScreen randomChange(std::mt19937& random, const TextScreen& screen,
                        const std::vector<TextScreen>& earlier) {
  std::uniform_int_distribution<int> kind(0, 5), row(1, kScreenRows), column(1, kScreenColumns),
      colour(0, 31), code(33, 122), rows(1, 6);
  TextScreen next = screen;
  switch (kind(random)) {
    case 0:
      next.moveCursor(row(random), column(random));
      next.setColour(colour(random));
      next.putCharacter(static_cast<std::uint8_t>(code(random)));
      break;
    case 1:  // tails: long and short
      for (int n = rows(random); n > 0; --n) {
        blankCells(next, row(random), column(random), kScreenColumns + 1, colour(random));
      }
      break;
    case 2:  // runs inside rows
      for (int n = rows(random); n > 0; --n) {
        const int from = column(random);
        blankCells(next, row(random), from, std::min(from + rows(random) * 4, kScreenColumns + 1),
                   colour(random));
      }
      break;
    case 3: {  // the bottom, from inside a row
      const int first = row(random);
      blankCells(next, first, column(random), kScreenColumns + 1, colour(random));
      for (int r = first + 1; r <= kScreenRows; ++r) {
        blankCells(next, r, 1, kScreenColumns + 1, colour(random));
      }
      break;
    }
    case 4:
      return earlier[std::uniform_int_distribution<std::size_t>(0, earlier.size() - 1)(random)];
    default:
      return randomScreen(random);
  }
  next.moveCursor(row(random), column(random));
  next.setCursorVisible(colour(random) < 16);
  return next;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Every change replayed in an emulated terminal ends on the screen asked for; the changes are
// such that every way of erasing is taken many times, and old glyphs come back where the painter
// erased them (a painter that forgets what it erased would leave them out).
TEST_F(ScreenPainterTest, RandomChangesEndOnTheScreenAskedFor) {
  std::mt19937 random{20261220};
  terminal::EmulatedTerminal terminal;
  TextScreen screen = randomScreen(random);
  std::vector<TextScreen> earlier{screen};
  terminal.feed(painter.repaint(shownOf(screen)));
  ASSERT_EQ(terminal::differences(screen, terminal), "");
  std::string written;
  for (int step = 0; step < 400; ++step) {
    const TextScreen next = randomChange(random, screen, earlier);
    const std::string bytes = painter.paint(shownOf(next));
    terminal.feed(bytes);
    ASSERT_EQ(terminal::differences(next, terminal), "") << "at step " << step;
    written += bytes;
    screen = next;
    if (step % 7 == 0) earlier.push_back(screen);
  }
  EXPECT_GE(occurrences(written, "\x1B[K"), 20u) << "to the row's end";
  EXPECT_GE(occurrences(written, "\x1B[J"), 20u) << "to the screen's end";
  const std::regex count{"\x1B\\[[0-9]+X"};
  EXPECT_GE(std::distance(std::sregex_iterator(written.begin(), written.end(), count),
                          std::sregex_iterator()),
            20)
      << "a count of cells";
  EXPECT_GE(occurrences(written, "\x1B[H\x1B[2J"), 5u) << "the whole screen";
}

TEST_F(ScreenPainterTest, ARepaintAfterForgettingDrawsEveryCell) {
  std::mt19937 random{7};
  const TextScreen screen = randomScreen(random);
  terminal::EmulatedTerminal terminal;
  terminal.feed(painter.paint(shownOf(screen)));
  // Someone else writes over the terminal and leaves the cursor and the pen anywhere; the
  // painter is told it no longer knows it.
  terminal.feed("\x1B[13;40H\x1B[7;31;43mgarbage\x1B[?25h");
  painter.forget();
  terminal.feed(painter.paint(shownOf(screen)));
  EXPECT_EQ(terminal::differences(screen, terminal), "");
}

}  // namespace
}  // namespace noctilumen
