// The title screen and the introduction, cell by cell where they are fixed.
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include "shell/screen_picture.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::HeadlessSession;
using testing::screenPicture;

// Checks what showTitleScreen and showIntroduction leave on the screen. The tests here each build
// a fresh HeadlessSession, call one of the two functions on its console, then read the result back
// as text, character codes or colours. The picture fixes the layout in plain characters; the tests
// after it cover what plain characters cannot show. Cells are addressed as row, column, both
// counted from 1.
constexpr const char* kTitlePicture =
    "#=============================================================================#\n"
    "H                                                                             H\n"
    "H                          +-----------------------+                          H\n"
    "H                          | Noctilumen ON DISPLAY |                          H\n"
    "H                          |      Version 2.0      |                          H\n"
    "H                          +-----------------------+                          H\n"
    "H                                                                             H\n"
    "H                 #==========================================#                H\n"
    "H                 H  This program is free to use and share.  H                H\n"
    "H                 H  If the stars bring you joy, pass it on  H                H\n"
    "H                 H   to a friend who loves the night sky.   H                H\n"
    "H                 H        +-----------------------+         H                H\n"
    "H                 H        |    Noctilumen Lab     |         H                H\n"
    "H                 H        |    283 Stars Lane     |         H                H\n"
    "H                 H        | Orion Belt, SK 0600   |         H                H\n"
    "H                 H        +-----------------------+         H                H\n"
    "H                 #==========================================#                H\n"
    "H                                                                             H\n"
    "H                        +---------------------------+                        H\n"
    "H                        |  (c) 2026 Noctilumen Lab  |                        H\n"
    "H                        |      Noctilumen Lab       |                        H\n"
    "H                        +---------------------------+                        H\n"
    "H                                                                             H\n"
    "#=============================================================================#\n"
    "\n";

// All 25 rows end in a newline here, so the lone newline after the last frame row stands for row
// 25. The drawn rows are 79 characters wide.
TEST(TitleScreen, MatchesThePictureWithColumn80AndRow25Blank) {
  HeadlessSession s;
  showTitleScreen(s.console);
  EXPECT_EQ(screenPicture(s), kTitlePicture);
}

// The picture shows the four corners of a frame with one and the same character, so a swapped pair
// would go unnoticed there. The codes tell them apart: 201, 187, 200 and 188 are upper left, upper
// right, lower left and lower right of a double frame.
TEST(TitleScreen, CornersUseTheirOwnLineCharacters) {
  HeadlessSession s;
  showTitleScreen(s.console);
  const struct {
    int row, column, code;
  } corners[] = {{1, 1, 201},  {1, 79, 187},  {24, 1, 200},  {24, 79, 188},  // double
                 {3, 28, 218}, {3, 52, 191},  {6, 28, 192},  {6, 52, 217},   // single
                 {8, 19, 201}, {17, 62, 188}, {19, 26, 218}, {22, 54, 217}};
  for (const auto& c : corners) {
    EXPECT_EQ(s.codeAt(c.row, c.column), c.code) << c.row << "," << c.column;
  }
}

TEST(TitleScreen, FramesAreMagentaTextsWhiteAndTheColourEndsAt7) {
  HeadlessSession s;
  showTitleScreen(s.console);
  EXPECT_EQ(s.colourAt(1, 1), 5);
  // This cell lies on the top edge of the address box, nested inside the second double frame.
  EXPECT_EQ(s.colourAt(12, 40), 5);
  EXPECT_EQ(s.colourAt(4, 30), 7);  // first letter of the title
  EXPECT_EQ(s.colourAt(4, 50), 7);  // last letter of the title
  EXPECT_EQ(s.colourAt(5, 35), 7);
  EXPECT_EQ(s.colourAt(20, 29), 7);
  EXPECT_EQ(s.console.screen().colour(), 7);
  // Read by code rather than from the picture, which has no column 80.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.codeAt(row, 80), ' ') << row;
}

TEST(Introduction, TextsLegendAndColours) {
  HeadlessSession s;
  showIntroduction(s.console);
  // Twelve rows are joined by eleven newlines, so the final newline means that row 21 is blank.
  // The first text row is 10, which puts the legend in rows 17 to 20.
  EXPECT_EQ(s.rows(10, 21),
            "This program permits you to view the stars in any portion of\n"
            "the sky, and to change that view according to your commands.\n"
            "\n"
            "The program contains all of the stars whose visual magnitude\n"
            "is 3.50 or brighter.  They are plotted according to the\n"
            "following:\n"
            "\n"
            "          @  Visual Magnitude of 0.99 or brighter.\n"
            "          *  Visual Magnitude of 1.99 or brighter.\n"
            "          +  Visual Magnitude of 2.99 or brighter.\n"
            "          .  All other stars.\n");
  // The MagnitudeSymbol test expects the same colours from magnitudeSymbol, so legend and sky have
  // to change together.
  const int symbolColours[] = {7, 7, 7, 23};  // only the "." blinks
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.colourAt(17 + i, 11), symbolColours[i]) << "row " << 17 + i;
    // Column 14 holds the first letter of the description, two blanks after the symbol in column
    // 11.
    EXPECT_EQ(s.colourAt(17 + i, 14), 2) << "row " << 17 + i;
  }
  // Nine blank rows give eight newlines, as rows puts them only between rows.
  EXPECT_EQ(s.rows(1, 9), std::string(8, '\n'));
  EXPECT_EQ(s.rows(22, 25), "\n\n\n");
  EXPECT_EQ(s.console.screen().cursorRow(), 22);
  EXPECT_EQ(s.console.screen().cursorColumn(), 1);
  EXPECT_EQ(s.console.screen().colour(), 7);
}

}  // namespace
}  // namespace noctilumen
