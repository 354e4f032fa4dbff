// The painter: the screen's changes row by row, from the top, each row from the left. Between
// two changed cells the cursor moves or writes the cells between, whichever is shorter; a
// changed run that ends blank is erased where that is shorter. Three whole plans are made, in
// place, with the blank bottom erased at once, and after erasing the whole screen; the
// shortest goes out.
#include "console/terminal/screen_painter.h"

#include <algorithm>
#include <utility>

namespace noctilumen {
namespace {

using Pen = ScreenPainter::Pen;
using Head = ScreenPainter::Head;
using Row = std::array<Cell, kScreenColumns>;
using P = PaintStrings::Parameterised;

// The terminal's colour numbers of the PC's colours (black, blue, green, cyan, red, magenta,
// brown, white): the PC counts blue as 1, the terminal red.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightBit = 8;
constexpr int kBlinkBit = 16;
// A blank cell in the terminal's own background, which is not the screen's black.
constexpr std::uint8_t kDefaultBackground = 0xFF;

// How many arguments each string can take here, in the order of Parameterised: every cell,
// every row, every column, counts of 1 to 80 (from 0), eight colours.
constexpr std::array<int, 7> kArguments = {kScreenRows * kScreenColumns,
                                           kScreenRows,
                                           kScreenColumns,
                                           kScreenColumns + 1,
                                           kScreenColumns + 1,
                                           8,
                                           8};
// Where each string's expansions start in the table.
constexpr std::array<int, 8> kStart = [] {
  std::array<int, 8> start{};
  for (std::size_t i = 0; i < kArguments.size(); ++i) start[i + 1] = start[i] + kArguments[i];
  return start;
}();

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

}  // namespace

// Each parameterised string for each argument the painter uses, expanded once.
const std::string& ScreenPainter::Expansions::of(const PaintStrings& strings, P which, int first,
                                                 int second) {
  static const std::string none;
  const auto kind = static_cast<std::size_t>(which);
  const int index =
      kStart[kind] + (which == P::cursorAddress ? first * kScreenColumns + second : first);
  if (index < kStart[kind] || index >= kStart[kind + 1] || !strings.expand) return none;
  if (texts.empty()) {
    texts.resize(kStart.back());
    done.resize(kStart.back());
  }
  const auto at = static_cast<std::size_t>(index);
  if (!done[at]) {
    texts[at] = strings.expand(which, first, second);
    done[at] = true;
  }
  return texts[at];
}

// The composition of each move, pen change and cell, over the terminal's strings; the
// parameterised strings are expanded once each.
struct ScreenPainter::Writer {
  const PaintStrings& strings;
  const GlyphTable& glyphs;
  Expansions& expansions;
  // What the terminal shows; a trial only reads it (it never reads a cell it has written).
  std::vector<Row>& rows;
  int windowColumns;
  Head head;
  bool records = true;
  std::string out;

  Writer trial() const {
    return Writer{strings, glyphs, expansions, rows, windowColumns, head, false, {}};
  }

  bool erases() const { return !strings.colours || strings.erasesInColour; }

  const std::string& expanded(P which, int first, int second = 0) const {
    return expansions.of(strings, which, first, second);
  }

  bool looksAlike(const Cell& shown, const Cell& wanted) const {
    if (shown.colour == kDefaultBackground) return wanted.code == kBlank && !strings.colours;
    if (shown.code != wanted.code) return false;
    if (wanted.code == kBlank) return true;
    const int seen = strings.colours ? 0x1F : kBrightBit | kBlinkBit;
    return (shown.colour & seen) == (wanted.colour & seen);
  }

  Pen penFor(const Cell& cell) const {
    Pen pen = head.penKnown ? head.pen : Pen{};
    pen.blackBackground = strings.colours;
    // A blank shows only its background, but the terminal keeps its other attributes: a blank
    // is never left blinking or bright.
    pen.bold = pen.blink = false;
    if (cell.code == kBlank) return pen;
    if (strings.colours) pen.foreground = kTerminalColour[cell.colour & 7];
    pen.bold = !strings.bold.empty() && (cell.colour & kBrightBit) != 0;
    pen.blink = !strings.blink.empty() && (cell.colour & kBlinkBit) != 0;
    pen.alternate = glyphs[cell.code].alternate ? 1 : 0;
    return pen;
  }

  std::string penChange(const Pen& to) const {
    const Pen& from = head.pen;
    if (head.penKnown && from == to) return {};
    std::string change;
    Pen now = from;
    if (!head.penKnown || (from.bold && !to.bold) || (from.blink && !to.blink) ||
        (from.foreground >= 0 && to.foreground < 0) ||
        (from.blackBackground && !to.blackBackground)) {
      change = strings.attributesOff;
      const bool endsAlternate =
          !strings.alternateOff.empty() && change.find(strings.alternateOff) != std::string::npos;
      now = Pen{-1, false, false, false, endsAlternate ? 0 : -1};
    }
    if (to.bold && !now.bold) change += strings.bold;
    if (to.blink && !now.blink) change += strings.blink;
    if (to.foreground >= 0 && to.foreground != now.foreground) {
      change += expanded(P::foreground, to.foreground);
    }
    if (to.blackBackground && !now.blackBackground) change += expanded(P::background, 0);
    if (to.alternate == 1 && now.alternate != 1) change += strings.alternateOn;
    if (to.alternate == 0 && now.alternate != 0) change += strings.alternateOff;
    return change;
  }

  void setPen(const Pen& pen) {
    out += penChange(pen);
    head.pen = pen;
    head.penKnown = true;
  }

  // `count` cells to the right, or the empty text where the terminal cannot say it.
  std::string right(int count) const {
    const std::string& parameterised = expanded(P::right, count);
    if (strings.rightOne.empty()) return parameterised;
    std::string steps = repeated(strings.rightOne, count);
    return parameterised.empty() || steps.size() < parameterised.size() ? steps : parameterised;
  }

  // The cheapest way from the cursor to a cell: an address, or a column move and a row move.
  // While a wrap is pending only a carriage return or a column address moves the column.
  std::string move(int row, int column) const {
    const int fromRow = head.cursorRow;
    const int fromColumn = head.cursorColumn;
    const bool pending = fromColumn >= kScreenColumns;
    if (row == fromRow && column == fromColumn) return {};
    std::string best = expanded(P::cursorAddress, row, column);
    std::string rowPart;
    if (row != fromRow) {
      rowPart = expanded(P::rowAddress, row);
      if (row > fromRow && !strings.lineFeed.empty()) {
        std::string down = repeated(strings.lineFeed, row - fromRow);
        if (rowPart.empty() || down.size() < rowPart.size()) rowPart = std::move(down);
      }
      if (rowPart.empty()) return best;
    }
    std::string columnPart;
    bool have = column == fromColumn;
    const auto consider = [&](std::string way) {
      if (!have || way.size() < columnPart.size()) columnPart = std::move(way);
      have = true;
    };
    if (!strings.carriageReturn.empty()) {
      const std::string onward = right(column);
      if (column == 0 || !onward.empty()) consider(strings.carriageReturn + onward);
    }
    if (const std::string& address = expanded(P::columnAddress, column); !address.empty()) {
      consider(address);
    }
    if (!pending && column < fromColumn && !strings.left.empty()) {
      consider(repeated(strings.left, fromColumn - column));
    }
    if (!pending && column > fromColumn) {
      if (std::string forward = right(column - fromColumn); !forward.empty()) consider(forward);
    }
    if (!have) return best;
    // The column first: a carriage return or a column address also ends a pending wrap.
    std::string parts = columnPart + rowPart;
    return parts.size() < best.size() ? parts : best;
  }

  void moveTo(int row, int column) {
    out += move(row, column);
    head.cursorRow = row;
    head.cursorColumn = column;
  }

  void put(const Cell& cell) {
    setPen(penFor(cell));
    out += glyphs[cell.code].bytes;
    if (records) rows[head.cursorRow][head.cursorColumn] = cell;
    ++head.cursorColumn;
    if (head.cursorColumn < kScreenColumns || windowColumns > kScreenColumns) return;
    // At the window's edge: the cursor stays, wraps when the next glyph comes, or wraps at once.
    if (!strings.autoMargins) {
      head.cursorColumn = kScreenColumns - 1;
    } else if (!strings.pendingWrap) {
      ++head.cursorRow;
      head.cursorColumn = 0;
    }
  }

  // A terminal that wraps at once scrolls when its bottom right cell is written.
  bool scrollsAt(int row, int column) const {
    return strings.autoMargins && !strings.pendingWrap && windowColumns == kScreenColumns &&
           row + 1 == static_cast<int>(rows.size()) && column == kScreenColumns - 1;
  }

  // Marks cells erased with the present pen.
  void erased(int row, int from, int to) {
    const std::uint8_t colour = strings.colours ? kDefaultColour : kDefaultBackground;
    for (int column = from; column < to; ++column) rows[row][column] = {kBlank, colour};
  }

  std::string blackPen() const { return penChange(penFor(Cell{})); }

  int firstChanged(const Row& wanted, int row, int from, int limit) const {
    while (from < limit && looksAlike(rows[row][from], wanted[from])) ++from;
    return from;
  }

  // The bytes the row would cost from here with no erasing, without writing them.
  std::size_t costWithoutErasing(const Row& wanted, int row, int from, int limit) const {
    Writer trial = this->trial();
    trial.paintRow(wanted, row, from, limit, false);
    return trial.out.size();
  }

  bool eraseToEnd(const Row& wanted, int row, int column, int limit) {
    if (limit < kScreenColumns || strings.eraseLine.empty()) return false;
    for (int c = column; c < kScreenColumns; ++c) {
      if (wanted[c].code != kBlank) return false;
    }
    const std::string erase = blackPen() + strings.eraseLine;
    if (erase.size() >= costWithoutErasing(wanted, row, column, limit)) return false;
    setPen(penFor(Cell{}));
    out += strings.eraseLine;
    erased(row, column, kScreenColumns);
    return true;
  }

  // Erases the blank run from the cursor where that and the move past it are shorter than
  // writing it; returns the column to go on from (`column` itself when it is not erased).
  int eraseRun(const Row& wanted, int row, int column, int limit) {
    int end = column;
    while (end < limit && wanted[end].code == kBlank) ++end;
    if (end - column < 2) return column;
    const std::string count = expanded(P::eraseCharacters, end - column);
    if (count.empty()) return column;
    const int next = firstChanged(wanted, row, end, limit);
    const std::size_t erasing =
        blackPen().size() + count.size() + (next < limit ? move(row, next).size() : 0);
    Writer trial = this->trial();
    for (int c = column; c < end; ++c) trial.put(wanted[c]);
    if (next < limit) {
      trial.writeThroughOrMove(wanted, row, next);
      trial.moveTo(row, next);
    }
    if (erasing >= trial.out.size()) return column;
    setPen(penFor(Cell{}));
    out += count;
    erased(row, column, end);
    return next;
  }

  void paintRow(const Row& wanted, int row, int from, int limit, bool mayErase) {
    int column = firstChanged(wanted, row, from, limit);
    while (column < limit) {
      moveTo(row, column);
      if (mayErase && erases()) {
        if (eraseToEnd(wanted, row, column, limit)) return;
        const int next = eraseRun(wanted, row, column, limit);
        if (next != column) {
          column = next;
          continue;
        }
      }
      if (scrollsAt(row, column)) {
        // Left as it is unless an erase can blank it: the program never shows a glyph there.
        if (wanted[column].code == kBlank && erases() && !strings.eraseLine.empty()) {
          setPen(penFor(Cell{}));
          out += strings.eraseLine;
          erased(row, column, kScreenColumns);
        }
        return;
      }
      put(wanted[column]);
      const int next = firstChanged(wanted, row, column + 1, limit);
      if (next >= limit) return;
      writeThroughOrMove(wanted, row, next);
      column = next;
    }
  }

  // Between two changes: the cells between written again where that is shorter than a move.
  void writeThroughOrMove(const Row& wanted, int row, int next) {
    if (head.cursorColumn >= next) return;
    Writer trial = this->trial();
    for (int c = head.cursorColumn; c < next; ++c) trial.put(wanted[c]);
    if (trial.out.size() < move(row, next).size()) {
      out += trial.out;
      head = trial.head;
    }
  }

  void placeCursor(const ShownScreen& next) {
    if (next.cursorShown) {
      if (next.cursorRow == head.cursorRow) {
        writeThroughOrMove(next.rows[next.cursorRow], next.cursorRow, next.cursorColumn);
      }
      moveTo(next.cursorRow, next.cursorColumn);
      if (!head.cursorShown) out += strings.cursorShown;
    } else if (head.cursorShown) {
      out += strings.cursorHidden;
    }
    head.cursorShown = next.cursorShown;
  }

  // The first row and column from which every cell is to be blank.
  std::pair<int, int> blankFrom(const ShownScreen& next) const {
    for (int row = static_cast<int>(next.rows.size()) - 1; row >= 0; --row) {
      for (int column = kScreenColumns - 1; column >= 0; --column) {
        if (next.rows[row][column].code != kBlank) {
          return column + 1 < kScreenColumns ? std::pair{row, column + 1} : std::pair{row + 1, 0};
        }
      }
    }
    return {0, 0};
  }

  void paintAll(const ShownScreen& next, bool eraseBelow) {
    const int rows = static_cast<int>(next.rows.size());
    auto [blankRow, blankColumn] = blankFrom(next);
    int stopRow = rows;
    int stopColumn = 0;
    if (eraseBelow && erases() && !strings.eraseBelow.empty() && blankRow < rows) {
      // From the first cell of the blank bottom that must change.
      int row = blankRow;
      int column = firstChanged(next.rows[row], row, blankColumn, kScreenColumns);
      while (column == kScreenColumns && ++row < rows) {
        column = firstChanged(next.rows[row], row, 0, kScreenColumns);
      }
      if (row < rows) {
        stopRow = row;
        stopColumn = column;
      }
    }
    for (int row = 0; row < std::min(stopRow + 1, rows); ++row) {
      paintRow(next.rows[row], row, 0, row == stopRow ? stopColumn : kScreenColumns, true);
    }
    if (stopRow < rows) {
      moveTo(stopRow, stopColumn);
      setPen(penFor(Cell{}));
      out += strings.eraseBelow;
      erased(stopRow, stopColumn, kScreenColumns);
      for (int row = stopRow + 1; row < rows; ++row) erased(row, 0, kScreenColumns);
    }
    placeCursor(next);
  }

  void eraseWhole(int rows) {
    setPen(penFor(Cell{}));
    out += strings.clearScreen;
    head.cursorRow = head.cursorColumn = 0;
    for (int row = 0; row < rows; ++row) erased(row, 0, kScreenColumns);
  }
};

ScreenPainter::ScreenPainter(PaintStrings strings, GlyphTable glyphs)
    : strings_(std::move(strings)), glyphs_(std::move(glyphs)) {}

std::string ScreenPainter::paint(const ShownScreen& next) {
  if (!known_ || rows_.size() != next.rows.size()) return repaint(next);
  std::vector<Row> inPlaceRows = rows_;
  Writer inPlace{strings_, glyphs_, expansions_, inPlaceRows, next.windowColumns, head_, true, {}};
  inPlace.paintAll(next, false);
  std::vector<Row> belowRows = rows_;
  Writer below{strings_, glyphs_, expansions_, belowRows, next.windowColumns, head_, true, {}};
  below.paintAll(next, true);
  std::vector<Row> wholeRows = rows_;
  Writer whole{strings_, glyphs_, expansions_, wholeRows, next.windowColumns, head_, true, {}};
  whole.eraseWhole(static_cast<int>(next.rows.size()));
  whole.paintAll(next, false);
  Writer* best = &inPlace;
  if (below.out.size() < best->out.size()) best = &below;
  if (whole.out.size() < best->out.size()) best = &whole;
  rows_ = std::move(best->rows);
  head_ = best->head;
  return std::move(best->out);
}

std::string ScreenPainter::repaint(const ShownScreen& next) {
  rows_.assign(next.rows.size(), Row{});
  Writer writer{strings_,           glyphs_, expansions_, rows_,
                next.windowColumns, Head{},  true,        strings_.alternateReady};
  writer.eraseWhole(static_cast<int>(next.rows.size()));
  // Whoever had the terminal may have left the cursor either way.
  writer.head.cursorShown = !next.cursorShown;
  writer.paintAll(next, false);
  head_ = writer.head;
  known_ = true;
  return std::move(writer.out);
}

}  // namespace noctilumen
