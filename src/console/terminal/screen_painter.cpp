// The painter: the screen's changes row by row, from the top, each row from the left. Every
// choice is weighed by the lengths of the strings it would write (each parameterised string
// expanded once per argument, the first time its length is asked for, and its length kept);
// only the way taken is expanded and written. Between two changed cells the cursor moves by the
// cheapest of the moves the terminal offers or writes the cells between; a run of one glyph is
// repeated where that is shorter; a changed run that ends blank is erased where that is shorter.
// Three whole plans are weighed, in place, with the blank bottom erased at once, and after erasing
// the whole screen; a plan is given up as soon as it costs more than the best so far, and only the
// cheapest is written.
#include "console/terminal/screen_painter.h"

#include <algorithm>
#include <cstring>
#include <limits>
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
// The cost of a way the terminal does not offer; a sum of a few of them cannot overflow.
constexpr std::size_t kNoWay = std::numeric_limits<std::size_t>::max() / 8;

// The colours the painter sets, foreground or background.
constexpr int kColourCount = 8;

// How many arguments each string can take here, in the order of Parameterised: every cell,
// every row, every column, counts of columns and of rows (from 0), eight colours.
constexpr std::array<int, 11> kArguments = {
    kScreenRows * kScreenColumns, kScreenRows,     kScreenColumns,  kScreenColumns + 1,
    kScreenColumns + 1,           kScreenRows + 1, kScreenRows + 1, kScreenColumns + 1,
    kScreenColumns + 1,           kColourCount,    kColourCount};
// Where each string's expansions start in the table.
constexpr std::array<int, 12> kStart = [] {
  std::array<int, 12> start{};
  for (std::size_t i = 0; i < kArguments.size(); ++i) start[i + 1] = start[i] + kArguments[i];
  return start;
}();

// The looks of cells put, for knowing the pen unchanged: a blank's, and none.
constexpr int kBlankLook = 0x200;
constexpr int kNoLook = -1;

// The most bytes of glyphs gathered to be written at once.
constexpr std::size_t kRunBytes = 256;

// Not counted yet; a longer expansion is counted each time it is asked for.
constexpr std::uint8_t kUnknownLength = std::numeric_limits<std::uint8_t>::max();

const std::string kNothing;

// What a plan writes, or only how many bytes, while it is being weighed.
struct Sink {
  std::string* text = nullptr;
  std::size_t size = 0;

  void add(const std::string& bytes) {
    size += bytes.size();
    if (text != nullptr) text->append(bytes);
  }

  void add(const char* bytes, std::size_t count) {
    size += count;
    if (text != nullptr) text->append(bytes, count);
  }

  void add(const std::string& bytes, int times) {
    size += bytes.size() * static_cast<std::size_t>(times);
    if (text == nullptr) return;
    for (int i = 0; i < times; ++i) text->append(bytes);
  }
};

// One string written a number of times: a fixed string, or a parameterised one (`text` null)
// known by its length until it is written. A string the terminal lacks cannot be taken.
struct Piece {
  const std::string* text = &kNothing;
  std::size_t length = 0;
  int times = 0;
  P which = P::cursorAddress;
  int first = 0;
  int second = 0;

  static Piece of(const std::string& text, int times) { return {&text, text.size(), times}; }

  std::size_t cost() const {
    if (times == 0) return 0;
    return length == 0 ? kNoWay : length * static_cast<std::size_t>(times);
  }
};

Piece cheaper(const Piece& a, const Piece& b) { return b.cost() < a.cost() ? b : a; }

// A move of the cursor: its column part (up to two pieces), then its row part.
struct Move {
  std::array<Piece, 3> pieces{};

  std::size_t cost() const {
    return std::min(kNoWay, pieces[0].cost() + pieces[1].cost() + pieces[2].cost());
  }
};

bool sameBytes(const Row& a, const Row& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace

const std::string& ScreenPainter::Expansions::colourText(const PaintStrings& strings, P which,
                                                         int colour) {
  const int slot = (which == P::background ? kColourCount : 0) + colour;
  std::string& text = colours[static_cast<std::size_t>(slot)];
  if (text.empty()) strings.expand(which, colour, 0, text);
  return text;
}

std::size_t ScreenPainter::Expansions::count(const PaintStrings& strings, P which, int first,
                                             int second, std::size_t index) {
  const std::size_t length = strings.length(which, first, second);
  if (length < kUnknownLength) lengths[index] = static_cast<std::uint8_t>(length);
  return length;
}

// The composition of each move, pen change and cell, over the terminal's strings.
struct ScreenPainter::Writer {
  using DrawnGlyph = DrawnGlyphs::Code;
  const PaintStrings& strings;
  const DrawnGlyphs& glyphs;
  Expansions& expansions;
  bool resetEndsAlternate;
  // What the terminal shows; a trial only reads it (it never reads a cell it has written).
  std::vector<Row>& rows;
  int windowColumns;
  Head head;
  Sink out;
  bool records = true;
  std::size_t budget = kNoWay;  // a plan or a trial that costs more is given up
  int penLook = kNoLook;        // the look of the cell that put last set the pen for
  // The least a move to the right on the cursor's row can cost but for steps right.
  std::size_t rightwardLeast = kNoWay;
  // The last move planned, from the cursor where it then was.
  struct Planned {
    int fromRow = -1;
    int fromColumn = -1;
    int row = -1;
    int to = -1;
    Move move;
  };
  mutable Planned planned;

  // The same writer counting bytes alone, from none; it gives up at `limit` bytes (the result
  // is then at least `limit`, which is all its caller needs to know).
  Writer trial(std::size_t limit = kNoWay) const {
    Writer copy = *this;
    copy.out = Sink{};
    copy.records = false;
    copy.budget = limit;
    return copy;
  }

  bool erases() const { return !strings.colours || strings.erasesInColour; }

  // The length of a parameterised string's expansion: from the table, or counted the first
  // time; 0 for an argument the table does not hold.
  std::size_t lengthOf(P which, int first, int second) const {
    const auto kind = static_cast<std::size_t>(which);
    const int argument = which == P::cursorAddress ? first * kScreenColumns + second : first;
    if (argument < 0 || argument >= kArguments[kind]) return 0;
    const int at = kStart[kind] + argument;
    const auto index = static_cast<std::size_t>(at);
    const std::uint8_t known = expansions.lengths[index];
    return known != kUnknownLength ? known : expansions.count(strings, which, first, second, index);
  }

  // A parameterised string, by its length alone.
  Piece expanded(P which, int first, int second = 0) const {
    return {nullptr, lengthOf(which, first, second), 1, which, first, second};
  }

  // The piece into the sink: its bytes where the sink keeps them, else only its length.
  void emit(Sink& sink, const Piece& piece) const {
    if (piece.text != nullptr) return sink.add(*piece.text, piece.times);
    sink.size += piece.length * static_cast<std::size_t>(piece.times);
    if (sink.text == nullptr) return;
    const bool colour = piece.which == P::foreground || piece.which == P::background;
    for (int i = 0; i < piece.times; ++i) {
      if (colour && piece.first >= 0 && piece.first < kColourCount) {
        sink.text->append(expansions.colourText(strings, piece.which, piece.first));
      } else {
        strings.expand(piece.which, piece.first, piece.second, *sink.text);
      }
    }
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
    pen.alternate = glyphs.codes[cell.code].alternate ? 1 : 0;
    return pen;
  }

  void writePenChange(const Pen& to, Sink& sink) const {
    const Pen& from = head.pen;
    if (head.penKnown && from == to) return;
    Pen now = from;
    if (!head.penKnown || (from.bold && !to.bold) || (from.blink && !to.blink) ||
        (from.foreground >= 0 && to.foreground < 0) ||
        (from.blackBackground && !to.blackBackground)) {
      sink.add(strings.attributesOff);
      now = Pen{-1, false, false, false, resetEndsAlternate ? 0 : -1};
    }
    if (to.bold && !now.bold) sink.add(strings.bold);
    if (to.blink && !now.blink) sink.add(strings.blink);
    if (to.foreground >= 0 && to.foreground != now.foreground) {
      emit(sink, expanded(P::foreground, to.foreground));
    }
    if (to.blackBackground && !now.blackBackground) emit(sink, expanded(P::background, 0));
    if (to.alternate == 1 && now.alternate != 1) sink.add(strings.alternateOn);
    if (to.alternate == 0 && now.alternate != 0) sink.add(strings.alternateOff);
  }

  std::size_t penChangeCost(const Pen& to) const {
    Sink sink;
    writePenChange(to, sink);
    return sink.size;
  }

  void setPen(const Pen& pen) {
    writePenChange(pen, out);
    head.pen = pen;
    head.penKnown = true;
    penLook = kNoLook;
  }

  void setBlankPen() { setPen(penFor(Cell{})); }

  // `count` cells to the right, one at a time or in one.
  Piece rightBy(int count) const {
    return cheaper(Piece::of(strings.rightOne, count), expanded(P::right, count));
  }

  std::size_t rightCost(int count) const {
    return std::min(costOf(strings.rightOne, count), costOf(P::right, count));
  }

  // What a piece would cost, without making it (see Piece::cost).
  static std::size_t costOf(const std::string& text, int times) {
    if (times == 0) return 0;
    return text.empty() ? kNoWay : text.size() * static_cast<std::size_t>(times);
  }

  std::size_t costOf(P which, int first) const {
    const std::size_t length = lengthOf(which, first, 0);
    return length == 0 ? kNoWay : length;
  }

  // From the cursor's row to `row`: an address, or steps or a count down or up.
  Piece rowMove(int row) const {
    const int fromRow = head.cursorRow;
    if (row == fromRow) return {};
    Piece best = expanded(P::rowAddress, row);
    if (row > fromRow) {
      best = cheaper(best, Piece::of(strings.lineFeed, row - fromRow));
      return cheaper(best, expanded(P::down, row - fromRow));
    }
    best = cheaper(best, Piece::of(strings.upOne, fromRow - row));
    return cheaper(best, expanded(P::up, fromRow - row));
  }

  // The cheapest way from the cursor to a cell, planned once for where the cursor is (a move
  // weighed and then taken is not weighed again).
  Move planMove(int row, int to) const {
    if (planned.fromRow != head.cursorRow || planned.fromColumn != head.cursorColumn ||
        planned.row != row || planned.to != to) {
      planned = {head.cursorRow, head.cursorColumn, row, to, cheapestMove(row, to)};
    }
    return planned.move;
  }

  // An address (or home), or a column part and a row part. While a wrap is pending only a
  // carriage return or a column address moves the column, and it goes first: either also ends
  // the pending wrap.
  Move cheapestMove(int row, int to) const {
    const int fromColumn = head.cursorColumn;
    const bool pending = fromColumn >= kScreenColumns;
    if (row == head.cursorRow && to == fromColumn) return {};
    Move best{{expanded(P::cursorAddress, row, to)}};
    if (row == 0 && to == 0 && Move{{Piece::of(strings.home, 1)}}.cost() < best.cost()) {
      best = Move{{Piece::of(strings.home, 1)}};
    }
    const std::size_t bestCost = best.cost();
    const Piece rowPart = rowMove(row);
    const std::size_t rowCost = rowPart.cost();
    // A way in parts costs at least its row part, and is taken only where it costs less.
    if (rowCost >= bestCost) return best;
    if (!pending && to == fromColumn) return Move{{Piece{}, Piece{}, rowPart}};
    // The first cheapest column part, among those that make the way cost less than `best`,
    // weighed by their costs alone and made only when chosen.
    enum class Column { none, returnThenRight, address, leftSteps, leftCount, right };
    Column chosen = Column::none;
    std::size_t least = bestCost;
    const auto consider = [&](std::size_t columnCost, Column column) {
      if (const std::size_t cost = std::min(kNoWay, columnCost + rowCost); cost < least) {
        least = cost;
        chosen = column;
      }
    };
    const std::size_t carriageReturn = costOf(strings.carriageReturn, 1);
    if (carriageReturn + rowCost < least) {
      consider(carriageReturn + (to > 0 ? rightCost(to) : 0), Column::returnThenRight);
    }
    consider(costOf(P::columnAddress, to), Column::address);
    if (!pending && to < fromColumn) {
      consider(costOf(strings.left, fromColumn - to), Column::leftSteps);
      consider(costOf(P::left, fromColumn - to), Column::leftCount);
    }
    if (!pending && to > fromColumn) consider(rightCost(to - fromColumn), Column::right);
    switch (chosen) {
      case Column::none:
        return best;
      case Column::returnThenRight:
        return {{Piece::of(strings.carriageReturn, 1), to > 0 ? rightBy(to) : Piece{}, rowPart}};
      case Column::address:
        return {{expanded(P::columnAddress, to), Piece{}, rowPart}};
      case Column::leftSteps:
        return {{Piece::of(strings.left, fromColumn - to), Piece{}, rowPart}};
      case Column::leftCount:
        return {{expanded(P::left, fromColumn - to), Piece{}, rowPart}};
      case Column::right:
        return {{rightBy(to - fromColumn), Piece{}, rowPart}};
    }
    return best;
  }

  void moveTo(int row, int column) {
    if (row == head.cursorRow && column == head.cursorColumn) return;
    for (const Piece& piece : planMove(row, column).pieces) {
      if (piece.times != 0) emit(out, piece);
    }
    head.cursorRow = row;
    head.cursorColumn = column;
  }

  // The pen a glyph is drawn with follows from its look and the pen before: set for one look,
  // it is already right for the next cell of that look.
  int lookOf(const Cell& cell) const {
    if (cell.code == kBlank) return kBlankLook;
    return cell.colour | (glyphs.codes[cell.code].alternate ? 0x100 : 0);
  }

  void put(const Cell& cell) {
    if (const int look = lookOf(cell); look != penLook) {
      setPen(penFor(cell));
      penLook = look;
    }
    const DrawnGlyph& glyph = glyphs.codes[cell.code];
    out.add(glyphs.bytes.data() + glyph.at, glyph.size);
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

  static bool sameLook(const Cell& a, const Cell& b) {
    return a.code == b.code && (a.code == kBlank || a.colour == b.colour);
  }

  // How many cells from `column` one glyph written and then repeated is to fill: 1 where that
  // is not shorter. Only a printable ASCII glyph is repeated: a multiplexer that claims rep may
  // repeat nothing else (tmux repeats no UTF-8 glyph), nor is the alternate character set's
  // glyph sure to be repeated as drawn. The repeat ends before the last two columns: at the
  // last a wrap would wait, and an emulator (libvterm) that ends a repeat on the column before it
  // takes its next glyph for a wrap.
  int repeatedRun(const Row& wanted, int row, int column, int limit) const {
    const Cell& first = wanted[column];
    const DrawnGlyph& glyph = glyphs.codes[first.code];
    if (!glyph.repeatable) return 1;
    const int end = std::min(limit, kScreenColumns - 2);
    int run = 1;
    while (column + run < end && sameLook(wanted[column + run], first)) ++run;
    while (run > 1 && looksAlike(rows[row][column + run - 1], wanted[column + run - 1])) --run;
    if (run < 3) return 1;
    const std::size_t again = expanded(P::repeat, run).length;
    const bool shorter = again != 0 && again < glyph.size * static_cast<std::size_t>(run - 1);
    return shorter ? run : 1;
  }

  // The cell at the cursor, and the same glyph over the cells after it where repeating it is
  // shorter; returns how many cells were written.
  int putFrom(const Row& wanted, int row, int column, int limit) {
    const int run = repeatedRun(wanted, row, column, limit);
    put(wanted[column]);
    if (run == 1) return 1;
    emit(out, expanded(P::repeat, run));
    if (records) std::copy(&wanted[column + 1], &wanted[column + run], &rows[row][column + 1]);
    head.cursorColumn += run - 1;
    return run;
  }

  // The cell at the cursor (see putFrom), then the changed glyphs of the same look that follow
  // it at once, each as the row's painting would put it, their bytes written in one; it stops
  // at a cell that may be weighed otherwise: one alike, a blank (it may be erased), a repeat,
  // a new pen, the last column, or the budget spent. Returns the column after the last cell.
  int putRun(const Row& wanted, int row, int column, int limit) {
    int next = column + putFrom(wanted, row, column, limit);
    // Filled only as far as `used`: not cleared first.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    std::array<char, kRunBytes> bytes;
    std::size_t used = 0;
    while (next < limit && next + 1 < kScreenColumns && out.size + used < budget &&
           head.cursorRow == row && head.cursorColumn == next) {
      const Cell& cell = wanted[next];
      const DrawnGlyph& glyph = glyphs.codes[cell.code];
      if (cell.code == kBlank || lookOf(cell) != penLook || used + glyph.size > bytes.size() ||
          sameModelCell(rows[row][next], cell) || looksAlike(rows[row][next], cell) ||
          (glyph.repeatable && repeatedRun(wanted, row, next, limit) != 1)) {
        break;
      }
      std::copy_n(glyphs.bytes.data() + glyph.at, glyph.size, bytes.data() + used);
      used += glyph.size;
      if (records) rows[row][next] = cell;
      ++head.cursorColumn;
      ++next;
    }
    out.add(bytes.data(), used);
    return next;
  }

  // A terminal that wraps at once scrolls when its bottom right cell is written.
  bool scrollsAt(int row, int column) const {
    return strings.autoMargins && !strings.pendingWrap && windowColumns == kScreenColumns &&
           row + 1 == static_cast<int>(rows.size()) && column == kScreenColumns - 1;
  }

  // Marks cells erased with the present pen (a trial's plan never reads them again).
  void erased(int row, int from, int to) {
    if (records) markErased(row, from, to);
  }

  void markErased(int row, int from, int to) {
    const std::uint8_t colour = strings.colours ? kDefaultColour : kDefaultBackground;
    for (int column = from; column < to; ++column) rows[row][column] = {kBlank, colour};
  }

  int firstChanged(const Row& wanted, int row, int from, int limit) const {
    while (from < limit && (sameModelCell(rows[row][from], wanted[from]) ||
                            looksAlike(rows[row][from], wanted[from]))) {
      ++from;
    }
    return from;
  }

  // The same cell of the model, which shows alike without weighing its look.
  static bool sameModelCell(const Cell& shown, const Cell& wanted) {
    return shown == wanted && shown.colour != kDefaultBackground;
  }

  // The bytes the row would cost from here with no erasing, counted without writing them, or
  // `enough` or more once that is known to be exceeded.
  std::size_t costWithoutErasing(const Row& wanted, int row, int from, int limit,
                                 std::size_t enough) const {
    Writer trial = this->trial(enough);
    trial.paintRow(wanted, row, from, limit, false);
    return trial.out.size;
  }

  bool eraseToEnd(const Row& wanted, int row, int column, int limit) {
    if (limit < kScreenColumns || strings.eraseLine.empty()) return false;
    for (int c = column; c < kScreenColumns; ++c) {
      if (wanted[c].code != kBlank) return false;
    }
    const std::size_t erase = penChangeCost(penFor(Cell{})) + strings.eraseLine.size();
    if (erase >= costWithoutErasing(wanted, row, column, limit, erase + 1)) return false;
    setBlankPen();
    out.add(strings.eraseLine);
    erased(row, column, kScreenColumns);
    return true;
  }

  // Erases the blank run from the cursor where that and the move past it are shorter than
  // writing it; returns the column to go on from (`column` itself when it is not erased).
  int eraseRun(const Row& wanted, int row, int column, int limit) {
    int end = column;
    while (end < limit && wanted[end].code == kBlank) ++end;
    if (end - column < 2) return column;
    const Piece count = expanded(P::eraseCharacters, end - column);
    if (count.length == 0) return column;
    const int next = firstChanged(wanted, row, end, limit);
    const std::size_t erasing = penChangeCost(penFor(Cell{})) + count.length +
                                (next < limit ? planMove(row, next).cost() : 0);
    // Written instead, until that is known to cost more.
    Writer trial = this->trial();
    for (int c = column; c < end && trial.out.size <= erasing;) {
      c += trial.putFrom(wanted, row, c, end);
    }
    if (next < limit && trial.out.size <= erasing) {
      trial.writeThroughOrMove(wanted, row, next);
      trial.moveTo(row, next);
    }
    if (erasing >= trial.out.size) return column;
    setBlankPen();
    emit(out, count);
    erased(row, column, end);
    return next;
  }

  void paintRow(const Row& wanted, int row, int from, int limit, bool mayErase) {
    int column = firstChanged(wanted, row, from, limit);
    while (column < limit && out.size < budget) {
      moveTo(row, column);
      // Only a blank run is erased (either erase leaves a run that starts with a glyph as it is).
      if (mayErase && erases() && wanted[column].code == kBlank) {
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
          setBlankPen();
          out.add(strings.eraseLine);
          erased(row, column, kScreenColumns);
        }
        return;
      }
      const int next = firstChanged(wanted, row, putRun(wanted, row, column, limit), limit);
      if (next >= limit) return;
      writeThroughOrMove(wanted, row, next);
      column = next;
    }
  }

  // Between two changes: the cells between written again where that is shorter than a move.
  // The move is weighed only where writing the cells could cost as much as the least a move
  // to the right on the row can cost.
  void writeThroughOrMove(const Row& wanted, int row, int next) {
    const int from = head.cursorColumn;
    if (from >= next) return;
    const std::size_t least =
        row == head.cursorRow ? std::min(rightwardLeast, costOf(strings.rightOne, next - from)) : 0;
    Writer trial = this->trial();
    int c = from;
    for (; c < next && trial.out.size < least; ++c) trial.put(wanted[c]);
    if (trial.out.size >= least) {
      const std::size_t move = planMove(row, next).cost();
      for (; c < next && trial.out.size < move; ++c) trial.put(wanted[c]);
      if (trial.out.size >= move) return;
    }
    for (c = from; c < next; ++c) put(wanted[c]);
  }

  void placeCursor(const ShownScreen& next) {
    if (next.cursorShown) {
      if (next.cursorRow == head.cursorRow) {
        writeThroughOrMove(next.rows[next.cursorRow], next.cursorRow, next.cursorColumn);
      }
      moveTo(next.cursorRow, next.cursorColumn);
      if (!head.cursorShown) out.add(strings.cursorShown);
    } else if (head.cursorShown) {
      out.add(strings.cursorHidden);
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

  // Where the blank bottom starts to need a change: every cell from there on is erased at once.
  std::pair<int, int> eraseBelowFrom(const ShownScreen& next) const {
    const int rowCount = static_cast<int>(next.rows.size());
    if (!erases() || strings.eraseBelow.empty()) return {rowCount, 0};
    auto [row, column] = blankFrom(next);
    if (row >= rowCount) return {rowCount, 0};
    column = firstChanged(next.rows[row], row, column, kScreenColumns);
    while (column == kScreenColumns && ++row < rowCount) {
      column = sameBytes(rows[row], next.rows[row])
                   ? kScreenColumns
                   : firstChanged(next.rows[row], row, 0, kScreenColumns);
    }
    return row < rowCount ? std::pair{row, column} : std::pair{rowCount, 0};
  }

  // What the terminal now shows alike is taken as the model's cells, so that a row left as it
  // is compares equal byte for byte next time.
  void noteAlike(const ShownScreen& next, int row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (looksAlike(rows[row][column], next.rows[row][column])) {
        rows[row][column] = next.rows[row][column];
      }
    }
  }

  // Every row from the top; from `eraseFrom` (a row and a column, or the row count for none)
  // the rest of the screen is erased at once.
  void paintAll(const ShownScreen& next, std::pair<int, int> eraseFrom) {
    const int rowCount = static_cast<int>(next.rows.size());
    const auto [stopRow, stopColumn] = eraseFrom;
    for (int row = 0; row < std::min(stopRow + 1, rowCount); ++row) {
      if (out.size >= budget) return;
      const int limit = row == stopRow ? stopColumn : kScreenColumns;
      if (limit == kScreenColumns && sameBytes(rows[row], next.rows[row])) continue;
      paintRow(next.rows[row], row, 0, limit, true);
    }
    if (stopRow < rowCount) {
      moveTo(stopRow, stopColumn);
      setBlankPen();
      out.add(strings.eraseBelow);
      erased(stopRow, stopColumn, kScreenColumns);
      for (int row = stopRow + 1; row < rowCount; ++row) erased(row, 0, kScreenColumns);
    }
    placeCursor(next);
    if (!records) return;
    for (int row = 0; row < rowCount; ++row) {
      if (!sameBytes(rows[row], next.rows[row])) noteAlike(next, row);
    }
  }

  void eraseWhole(int rowCount) {
    setBlankPen();
    out.add(strings.clearScreen);
    head.cursorRow = head.cursorColumn = 0;
    if (out.size >= budget) return;  // given up: what it would show no longer matters
    // Marked even in a trial, which paints on what it erased (on rows of its own).
    if (rowCount == 0) return;
    markErased(0, 0, kScreenColumns);
    std::fill(rows.begin() + 1, rows.begin() + rowCount, rows[0]);
  }
};

ScreenPainter::ScreenPainter(PaintStrings strings, const GlyphTable& glyphs)
    : strings_(std::move(strings)),
      glyphs_(drawnGlyphs(glyphs)),
      resetEndsAlternate_(!strings_.alternateOff.empty() &&
                          strings_.attributesOff.find(strings_.alternateOff) != std::string::npos),
      expansions_{std::vector<std::uint8_t>(kStart.back(), kUnknownLength), {}},
      rightwardLeast_(leastRightward(strings_)) {}

// An address, a column address, a count right, or a carriage return and a move right: the
// least any of them costs, for any column, from what the strings can expand to at the least.
std::size_t ScreenPainter::leastRightward(const PaintStrings& strings) {
  const auto least = [&](P which) {
    const CompiledCapability& capability = strings.parameterised[static_cast<std::size_t>(which)];
    return capability.empty() ? kNoWay : capability.shortest();
  };
  const auto fixed = [](const std::string& text) { return text.empty() ? kNoWay : text.size(); };
  const std::size_t right = least(P::right);
  const std::size_t returnThenRight =
      fixed(strings.carriageReturn) + std::min(fixed(strings.rightOne), right);
  return std::min(
      {kNoWay, least(P::cursorAddress), least(P::columnAddress), right, returnThenRight});
}

ScreenPainter::DrawnGlyphs ScreenPainter::drawnGlyphs(const GlyphTable& glyphs) {
  DrawnGlyphs drawn;
  drawn.bytes.reserve(4 * glyphs.size());
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const Glyph& glyph = glyphs[code];
    // Only a printable ASCII glyph is repeated (see Writer::repeatedRun).
    const bool ascii = glyph.bytes.size() == 1 && glyph.bytes[0] >= ' ' && glyph.bytes[0] <= '~';
    drawn.codes[code] = {static_cast<std::uint32_t>(drawn.bytes.size()),
                         static_cast<std::uint32_t>(glyph.bytes.size()), glyph.alternate,
                         ascii && !glyph.alternate};
    drawn.bytes += glyph.bytes;
  }
  return drawn;
}

ScreenPainter::Writer ScreenPainter::writer(std::vector<Row>& rows, int windowColumns,
                                            std::string* text) {
  return Writer{
      strings_, glyphs_, expansions_, resetEndsAlternate_, rows, windowColumns, head_, Sink{text},
      true,     kNoWay,  kNoLook,     rightwardLeast_,     {}};
}

// The rows that painting in place can change, kept as shown before it: those that differ (on
// any other it writes a cell only as it already is, placing the cursor).
void ScreenPainter::keepTouchedRows(const ShownScreen& next) {
  touched_.clear();
  for (int row = 0; row < static_cast<int>(next.rows.size()); ++row) {
    if (!sameBytes(rows_[row], next.rows[row])) {
      touched_.emplace_back(row, rows_[row]);
    }
  }
}

// What the terminal shows, before and after painting in place, swapped on the rows it touches.
void ScreenPainter::swapTouchedRows() {
  for (auto& [row, kept] : touched_) {
    const Row shown = rows_[row];  // whole rows copied, not swapped a cell at a time
    rows_[row] = kept;
    kept = shown;
  }
}

// The plan in place is written (its rows swapped back after it); the others are weighed by
// their bytes alone, and where one is cheaper, it is written instead. Only the plan that erases
// the whole screen is weighed on rows of its own; the other only reads what is shown.
std::string ScreenPainter::paint(const ShownScreen& next) {
  if (!known_ || rows_.size() != next.rows.size()) return redraw(next);
  const int rowCount = static_cast<int>(next.rows.size());
  keepTouchedRows(next);
  std::string text;
  Writer inPlace = writer(rows_, next.windowColumns, &text);
  const std::pair<int, int> none{rowCount, 0};
  inPlace.paintAll(next, none);
  swapTouchedRows();
  // Without a blank bottom to erase, erasing below is the plan in place.
  const std::pair<int, int> below = writer(rows_, next.windowColumns, nullptr).eraseBelowFrom(next);
  const bool erasesBelow = below.first < rowCount;
  const auto cost = [&](int plan, std::size_t budget) {
    std::vector<Row> erasedRows;
    if (plan == 2) erasedRows = rows_;
    Writer trial = writer(plan == 2 ? erasedRows : rows_, next.windowColumns, nullptr);
    trial.records = false;
    trial.budget = budget;
    if (plan == 2) trial.eraseWhole(rowCount);
    trial.paintAll(next, plan == 1 ? below : none);
    return trial.out.size;
  };
  int best = 0;
  std::size_t least = text.size();
  for (int plan = erasesBelow ? 1 : 2; plan <= 2; ++plan) {
    if (plan == 2 && strings_.clearScreen.size() >= least) break;
    if (const std::size_t bytes = cost(plan, least); bytes < least) {
      least = bytes;
      best = plan;
    }
  }
  if (best == 0) {
    swapTouchedRows();
    head_ = inPlace.head;
    return text;
  }
  text.clear();
  Writer chosen = writer(rows_, next.windowColumns, &text);
  if (best == 2) chosen.eraseWhole(rowCount);
  chosen.paintAll(next, best == 1 ? below : none);
  head_ = chosen.head;
  return text;
}

std::string ScreenPainter::repaint(const ShownScreen& next) {
  forget();
  return redraw(next);
}

std::string ScreenPainter::redraw(const ShownScreen& next) {
  rows_.assign(next.rows.size(), Row{});
  std::string text = strings_.alternateReady;
  Writer whole = writer(rows_, next.windowColumns, &text);
  whole.eraseWhole(static_cast<int>(next.rows.size()));
  // Whoever had the terminal may have left the cursor either way.
  if (!visibilityKnown_) whole.head.cursorShown = !next.cursorShown;
  whole.paintAll(next, {static_cast<int>(next.rows.size()), 0});
  head_ = whole.head;
  known_ = visibilityKnown_ = true;
  return text;
}

}  // namespace noctilumen
