// The title screen's five frames and panels, and the introduction with the symbol legend.
#include "shell/title_screen.h"

#include <array>
#include <string_view>

#include "console/colours.h"
namespace noctilumen {
namespace {

// Draws the two opening screens at fixed cells of the Console: framed panels with their texts,
// then an introduction with a legend of star symbols. Both kinds of frame pass through drawFrame,
// which leaves the text colour set, so the panel texts that follow set none. Nothing here clears
// the screen or waits for a key; startUp does both around the two calls.
constexpr int kFrameColour = colours::kMagenta;
constexpr int kTextColour = colours::kWhite;
constexpr int kLegendColour = colours::kGreen;

constexpr std::string_view kTitleText = "Noctilumen ON DISPLAY";
// The title has 21 characters, so it starts at 40 - 10 = 30 and ends at column 50, with its middle
// on column 40.
constexpr int kTitleColumn = 40 - static_cast<int>(kTitleText.size()) / 2;
constexpr std::string_view kMakerName = "Noctilumen Lab";

struct FrameGlyphs {
  char side, edge, topLeft, topRight, bottomLeft, bottomRight;
};
// Code page 437 line-drawing characters.
constexpr FrameGlyphs kDoubleLines{'\xBA', '\xCD', '\xC9', '\xBB', '\xC8', '\xBC'};
constexpr FrameGlyphs kSingleLines{'\xB3', '\xC4', '\xDA', '\xBF', '\xC0', '\xD9'};

// The contribution notice, centred inside frame 3 (columns 19 to 62).
constexpr std::array<std::string_view, 3> kNotice = {
    "This program is free to use and share.",
    "If the stars bring you joy, pass it on",
    "to a friend who loves the night sky.",
};

struct LegendLine {
  char symbol;
  int colour;
  std::string_view description;
};
// These symbols, limits and colours repeat by hand what magnitudeSymbol chooses for the sky, so a
// change to either must be made in both.
constexpr std::array<LegendLine, 4> kLegend = {{
    {'@', kTextColour, "  Visual Magnitude of 0.99 or brighter."},
    {'*', kTextColour, "  Visual Magnitude of 1.99 or brighter."},
    {'+', kTextColour, "  Visual Magnitude of 2.99 or brighter."},
    {'.', colours::kBlinkingWhite, "  All other stars."},
}};

constexpr std::array<std::string_view, 7> kIntroduction = {
    "This program permits you to view the stars in any portion of",
    "the sky, and to change that view according to your commands.",
    "",
    "The program contains all of the stars whose visual magnitude",
    "is 3.50 or brighter.  They are plotted according to the",
    "following:",
    "",
};

void putGlyph(Console& console, int row, int column, char glyph) {
  console.moveCursor(row, column);
  // The length is given because a single char has no terminating zero.
  console.writeText(std::string_view{&glyph, 1});
}

void drawFrame(Console& console, const FrameGlyphs& g, int top, int left, int bottom, int right) {
  console.setColour(kFrameColour);
  // Sides and edges stop one cell short of the corners, which are written last: for the frame 1,
  // 1, 24, 79 the sides cover rows 2 to 23 and the edges columns 2 to 78.
  for (int row = top + 1; row <= bottom - 1; ++row) {
    putGlyph(console, row, left, g.side);
    putGlyph(console, row, right, g.side);
  }
  for (int column = left + 1; column <= right - 1; ++column) {
    putGlyph(console, top, column, g.edge);
    putGlyph(console, bottom, column, g.edge);
  }
  putGlyph(console, top, left, g.topLeft);
  putGlyph(console, top, right, g.topRight);
  putGlyph(console, bottom, left, g.bottomLeft);
  putGlyph(console, bottom, right, g.bottomRight);
  console.setColour(kTextColour);
}

void placeLine(Console& console, int row, int column, std::string_view text) {
  console.moveCursor(row, column);
  console.writeLine(text);
}

void placeText(Console& console, int row, int column, std::string_view text) {
  console.moveCursor(row, column);
  console.writeText(text);
}

}  // namespace

void drawDoubleFrame(Console& console, int top, int left, int bottom, int right) {
  drawFrame(console, kDoubleLines, top, left, bottom, right);
}

void drawSingleFrame(Console& console, int top, int left, int bottom, int right) {
  drawFrame(console, kSingleLines, top, left, bottom, right);
}

void showTitleScreen(Console& console) {
  const int titleEnd = kTitleColumn + static_cast<int>(kTitleText.size());
  drawDoubleFrame(console, 1, 1, 24, 79);
  // The offsets differ because titleEnd is already one past the last letter: with the title in
  // columns 30 to 50, the frame stands at 28 and 52, one blank away on either side.
  drawSingleFrame(console, 3, kTitleColumn - 2, 6, titleEnd + 1);
  placeLine(console, 4, kTitleColumn, kTitleText);
  // The two literals are joined during compilation, so NOCTILUMEN_VERSION has to be a string
  // literal.
  placeText(console, 5, 35, "Version " NOCTILUMEN_VERSION);  // the release, as --version says

  drawDoubleFrame(console, 8, 19, 17, 62);
  for (int i = 0; i < static_cast<int>(kNotice.size()); ++i) {
    const int width = static_cast<int>(kNotice[i].size());
    // A line of 38 characters starts at 41 - 19 = 22 and ends at 59, two blanks from the frame on
    // each side. The three lines take rows 9 to 11; a fourth would meet the inner frame's top edge
    // on row 12.
    placeText(console, 9 + i, 41 - width / 2, kNotice[i]);
  }

  drawSingleFrame(console, 12, 28, 16, 52);
  // These columns are fixed, not worked out from the text: from column 33 there are 19 cells
  // before the frame's right side at 52, and a longer name would overwrite it.
  placeLine(console, 13, 33, kMakerName);
  placeLine(console, 14, 33, "283 Stars Lane");
  placeLine(console, 15, 30, "Orion Belt, SK 0600");

  drawSingleFrame(console, 19, 26, 22, 54);
  placeText(console, 20, 29, "(c) 2026 Noctilumen Lab");
  placeText(console, 21, 33, kMakerName);
}

void showIntroduction(Console& console) {
  // Seven lines of text, four of legend and a blank one, at a row each, fill rows 10 to 21 and
  // stay above the prompt on row 24.
  console.moveCursor(10, 1);
  for (std::string_view line : kIntroduction) console.writeLine(line);
  for (const LegendLine& legend : kLegend) {
    console.setColour(kTextColour);
    console.writeText("          ");
    console.setColour(legend.colour);
    console.writeText(std::string_view{&legend.symbol, 1});
    console.setColour(kLegendColour);
    console.writeLine(legend.description);
  }
  // The loop ends in the legend's green, and promptToContinue sets no colour of its own, so white
  // is restored here.
  console.setColour(kTextColour);
  console.writeLine("");
}

}  // namespace noctilumen
