// The bytes that bring the terminal from what it shows to the next screen: only the cells that
// look different are written, the cursor goes by the cheapest move the terminal offers, blank
// runs are erased, the attributes change by the shortest sequence. Composed from the strings of
// the terminal's description, which the face reads and passes in; no terminal library here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal/parameter_expansion.h"
#include "console/text_screen.h"

namespace noctilumen {

// The strings the painter may use, as the terminal's description gives them (without delays);
// empty where the terminal has none. The parameterised ones are expanded on demand.
struct PaintStrings {
  enum class Parameterised {
    cursorAddress,    // cup: row, column, from 0
    rowAddress,       // vpa: row
    columnAddress,    // hpa: column
    right,            // cuf: count
    left,             // cub: count
    up,               // cuu: count
    down,             // cud: count
    eraseCharacters,  // ech: count
    repeat,           // rep without its glyph: the glyph just written shown `count` times in all
    foreground,       // setaf: colour
    background,       // setab: colour
  };
  static constexpr std::size_t kParameterisedCount = 11;
  // Appends the expansion to the string given; nothing where the terminal has no such string.
  void expand(Parameterised which, int first, int second, std::string& out) const;
  // The length of that expansion, without writing it.
  std::size_t length(Parameterised which, int first, int second) const;

  // Each read once into its operations, in the order of Parameterised; empty where the
  // terminal has none.
  std::array<CompiledCapability, kParameterisedCount> parameterised;

  std::string carriageReturn;  // cr
  std::string lineFeed;        // cud1, unless a line feed that does more in the present modes
  std::string upOne;           // cuu1
  std::string home;            // home: the top left corner
  std::string left;            // cub1
  std::string rightOne;        // cuf1
  std::string eraseLine;       // el
  std::string eraseBelow;      // ed
  std::string clearScreen;     // clear: the cursor home and every cell blank
  std::string attributesOff;   // sgr0
  std::string bold;
  std::string blink;
  std::string alternateReady;   // enacs: makes the alternate set usable, once per repaint
  std::string alternateOn;      // smacs
  std::string alternateOff;     // rmacs
  std::string cursorHidden;     // civis
  std::string cursorShown;      // cnorm
  bool erasesInColour = false;  // bce: an erase fills with the current background
  bool autoMargins = true;      // am: a glyph in the window's last column moves the cursor on
  bool pendingWrap = true;      // xenl: ...only when the next glyph comes, not at once
  bool colours = false;         // the cells' colours are drawn (foreground and background)
};

// How each code page 437 code is drawn: its bytes, and whether in the alternate character set.
struct Glyph {
  std::string bytes;
  bool alternate = false;
};
using GlyphTable = std::array<Glyph, 256>;

// The cells the terminal is to show from its top left corner, one row of the model per
// terminal row, and its cursor (from 0, in the terminal's rows).
struct ShownScreen {
  std::vector<std::array<Cell, kScreenColumns>> rows;
  int windowColumns = kScreenColumns;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorShown = false;
};

class ScreenPainter {
 public:
  ScreenPainter(PaintStrings strings, const GlyphTable& glyphs);

  // The bytes from what the terminal was last given to `next`; a whole repaint while the
  // terminal's contents are not known.
  std::string paint(const ShownScreen& next);
  // Every cell anew: from the cursor's home, the whole screen erased in black first. The
  // cursor's visibility and the attributes are set whatever they were.
  std::string repaint(const ShownScreen& next);
  // What the terminal shows, its cursor and its attributes are no longer known (another
  // program had it, or its window changed: the terminal may have been reset meanwhile).
  void forget() {
    known_ = false;
    head_ = Head{};
    visibilityKnown_ = false;
  }

  // The terminal's pen: what the next glyph is drawn with.
  struct Pen {
    int foreground = -1;  // the terminal's colour number; -1 for its default
    bool blackBackground = false;
    bool bold = false;
    bool blink = false;
    int alternate = 0;  // the alternate character set: 0 off, 1 on, -1 not known
    bool operator==(const Pen&) const = default;
  };

  // The terminal's cursor and pen, as the painter left them.
  struct Head {
    int cursorRow = 0;
    int cursorColumn = 0;  // kScreenColumns after the last column (a wrap pending, or beyond)
    bool cursorShown = true;
    bool penKnown = false;
    Pen pen;
  };

 private:
  // Each code's glyph as written: its bytes (at `at` in `bytes`, all codes' in one string),
  // whether in the alternate character set, and whether rep may repeat it.
  struct DrawnGlyphs {
    struct Code {
      std::uint32_t at = 0;
      std::uint32_t size = 0;
      bool alternate = false;
      bool repeatable = false;  // may be repeated by rep
    };
    std::array<Code, 256> codes{};
    std::string bytes;
  };
  static DrawnGlyphs drawnGlyphs(const GlyphTable& glyphs);
  static std::size_t leastRightward(const PaintStrings& strings);
  // The length of each parameterised string for each argument the painter uses, found by
  // expanding it the first time it is asked for; the text itself is expanded only when written.
  struct Expansions {
    // Counts the expansion, and keeps its length at `index` where the table can hold it.
    std::size_t count(const PaintStrings& strings, PaintStrings::Parameterised which, int first,
                      int second, std::size_t index);
    // A colour's expansion, kept once written: foreground, then background, colours 0 to 7.
    const std::string& colourText(const PaintStrings& strings, PaintStrings::Parameterised which,
                                  int colour);
    std::vector<std::uint8_t> lengths;  // kUnknownLength until counted
    std::array<std::string, 16> colours;
  };
  struct Writer;
  // Every cell anew, with what is still known of the pen and the cursor's visibility.
  std::string redraw(const ShownScreen& next);
  Writer writer(std::vector<std::array<Cell, kScreenColumns>>& rows, int windowColumns,
                std::string* text);
  void keepTouchedRows(const ShownScreen& next);
  void swapTouchedRows();
  PaintStrings strings_;
  DrawnGlyphs glyphs_;
  bool resetEndsAlternate_ = false;  // sgr0 also ends the alternate character set
  Expansions expansions_;
  std::size_t rightwardLeast_;                          // see Writer::rightwardLeast
  std::vector<std::array<Cell, kScreenColumns>> rows_;  // what the terminal shows
  std::vector<std::pair<int, std::array<Cell, kScreenColumns>>> touched_;
  Head head_;
  bool known_ = false;
  bool visibilityKnown_ = false;  // whether the cursor is shown, as head_ says
};

}  // namespace noctilumen
