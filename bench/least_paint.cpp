// The least paint as a shortest path (Dijkstra) over the painting's states. A state is either
// "writing": the cursor on the first cell not yet settled, with a pen; or "loose": every cell
// before a frontier settled, the cursor anywhere behind it (after an erase, at a row's end, or
// wherever the last write left it), with a pen. The cells are settled in reading order.
#include "bench/least_paint.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace noctilumen::bench {
namespace {

constexpr int kPens = 72;

int penIndex(const Pen& pen) {
  return pen.foreground + 9 * (pen.bold + 2 * pen.blinking + 4 * pen.blackBackground);
}

Pen penAt(int index) {
  const int flags = index / 9;
  return Pen{index % 9, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
}

// Without colours only brightness and blinking are drawn, each where the terminal has it.
Pen penFor(const StringCosts& costs, const Cell& cell) {
  return Pen{costs.colours ? cell.colour & 7 : 8, costs.bold < kNever && (cell.colour & 8) != 0,
             costs.blink < kNever && (cell.colour & 16) != 0, costs.colours};
}

bool looksAlike(const StringCosts& costs, const Cell& shown, const Cell& wanted) {
  const int seen = costs.colours ? 0x1F : 0x18;
  return shown.code == wanted.code &&
         (wanted.code == kBlank || (shown.colour & seen) == (wanted.colour & seen));
}

bool sameLook(const Cell& a, const Cell& b) {
  return a.code == b.code && (a.code == kBlank || a.colour == b.colour);
}

int sum(int a, int b) { return std::min(kNever, a + b); }

// The shortest change of the pen: by adding attributes and colours, or from a reset.
int penChange(const StringCosts& costs, const Pen& from, const Pen& to) {
  if (from == to) return 0;
  int direct = kNever;
  if ((!from.bold || to.bold) && (!from.blinking || to.blinking) &&
      (from.foreground == to.foreground || to.foreground != 8) &&
      (from.blackBackground == to.blackBackground || to.blackBackground)) {
    direct = 0;
    if (to.bold && !from.bold) direct = sum(direct, costs.bold);
    if (to.blinking && !from.blinking) direct = sum(direct, costs.blink);
    if (to.foreground != from.foreground) direct = sum(direct, costs.setaf[to.foreground]);
    if (to.blackBackground && !from.blackBackground) direct = sum(direct, costs.setabBlack);
  }
  int reset = sum(costs.sgr0, sum(to.bold ? costs.bold : 0, to.blinking ? costs.blink : 0));
  reset = std::min(reset, costs.sgr[to.bold + 2 * to.blinking]);
  if (to.foreground != 8) reset = sum(reset, costs.setaf[to.foreground]);
  if (to.blackBackground) reset = sum(reset, costs.setabBlack);
  return std::min(direct, reset);
}

// `count` steps of one string, or one string with the count.
int steps(int one, int counted, int count) {
  return one >= kNever ? counted : std::min(counted, count * one);
}

int rightward(const StringCosts& costs, int count) {
  return steps(costs.cuf1, costs.cuf[count], count);
}

// From cell `from` (with the wrap pending or not) to cell `to`.
int moveCost(const StringCosts& costs, int from, bool pending, int to) {
  if (from == to && !pending) return 0;
  const int row = from / kScreenColumns, column = from % kScreenColumns;
  const int toRow = to / kScreenColumns, toColumn = to % kScreenColumns;
  int best = costs.cup[toRow][toColumn];
  if (to == 0) best = std::min(best, costs.home);
  int rowPart = toRow == row ? 0 : costs.vpa[toRow];
  if (toRow > row)
    rowPart = std::min(rowPart, steps(costs.lineFeed, costs.cud[toRow - row], toRow - row));
  if (toRow < row)
    rowPart = std::min(rowPart, steps(costs.cuu1, costs.cuu[row - toRow], row - toRow));
  int columnPart =
      std::min(costs.hpa[toColumn], sum(costs.cr, toColumn > 0 ? rightward(costs, toColumn) : 0));
  if (!pending) {
    if (toColumn == column) columnPart = 0;
    if (toColumn < column) {
      columnPart =
          std::min(columnPart, steps(costs.cub1, costs.cub[column - toColumn], column - toColumn));
    }
    if (toColumn > column) columnPart = std::min(columnPart, rightward(costs, toColumn - column));
  }
  return std::min(best, sum(rowPart, columnPart));
}

struct Search {
  Search(const StringCosts& costs, const Shown& before, const Shown& after, bool wasShown)
      : costs(costs), before(before), after(after), wasShown(wasShown) {}

  const StringCosts& costs;
  const Shown& before;
  const Shown& after;
  bool wasShown;
  std::array<int, kCells + 1> firstWrong{};     // from each cell, the first that must change
  std::array<int, kCells + 1> firstNonBlank{};  // from each cell, the first not to end blank

  // Node keys: writing states first, then loose states, then the end.
  static std::uint64_t writing(int frontier, int pen) {
    return static_cast<std::uint64_t>(frontier) * kPens + pen;
  }
  static std::uint64_t loose(int frontier, int cursor, bool pending, int pen) {
    const std::uint64_t base = static_cast<std::uint64_t>(kCells + 1) * kPens;
    return base + ((static_cast<std::uint64_t>(frontier) * kCells + cursor) * 2 + pending) * kPens +
           pen;
  }
  static constexpr std::uint64_t kEnd = ~std::uint64_t{0};

  using Entry = std::pair<int, std::uint64_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  std::unordered_map<std::uint64_t, int> distance;
  TerminalState endState{};

  void reach(std::uint64_t node, int cost) {
    if (cost >= kNever) return;
    auto [place, added] = distance.try_emplace(node, cost);
    if (!added && place->second <= cost) return;
    place->second = cost;
    queue.emplace(cost, node);
  }

  // A terminal that cannot hide its cursor (or show it again) is sent nothing for it.
  int finishCost(int cursor, bool pending) const {
    const int hide = costs.civis < kNever ? costs.civis : 0;
    const int show = costs.cnorm < kNever ? costs.cnorm : 0;
    if (!after.cursorShown) return wasShown ? hide : 0;
    return sum(moveCost(costs, cursor, pending, after.cursor), wasShown ? 0 : show);
  }

  void fromWriting(int cost, int frontier, int penNumber) {
    const Pen pen = penAt(penNumber);
    const Cell& wanted = after.cells[frontier];
    const bool lastColumn = frontier % kScreenColumns == kScreenColumns - 1;
    Pen next = wanted.code == kBlank ? pen : penFor(costs, wanted);
    next.blackBackground = costs.colours;
    const int written = sum(cost, sum(penChange(costs, pen, next), costs.glyph[wanted.code]));
    if (lastColumn) {
      reach(loose(frontier + 1, frontier, true, penIndex(next)), written);
    } else {
      reach(writing(frontier + 1, penIndex(next)), written);
      repeats(written, frontier, penIndex(next));
    }
    reach(loose(frontier, frontier, false, penNumber), cost);
    if (!costs.colours || (pen.blackBackground && costs.erasesInColour)) {
      erasures(cost, frontier, penNumber);
    }
  }

  // The glyph just written at `frontier` repeated over the same cells after it, short of the
  // row's last two columns (as the painter repeats); only a printable ASCII glyph (a multiplexer
  // may repeat no other).
  void repeats(int written, int frontier, int pen) {
    const int code = after.cells[frontier].code;
    if (code < 0x20 || code > 0x7E) return;
    const int lastColumn = (frontier / kScreenColumns + 1) * kScreenColumns - 2;
    for (int run = 2; frontier + run - 1 < lastColumn &&
                      sameLook(after.cells[frontier + run - 1], after.cells[frontier]);
         ++run) {
      reach(writing(frontier + run, pen), sum(written, costs.rep[run]));
    }
  }

  // Erasing a run of cells that must end blank: to the row's end, or a count of them.
  void erasures(int cost, int frontier, int pen) {
    const int rowEnd = (frontier / kScreenColumns + 1) * kScreenColumns;
    int run = 0;
    int lastWrong = -1;
    while (frontier + run < rowEnd && after.cells[frontier + run].code == kBlank) {
      if (!looksAlike(costs, before.cells[frontier + run], after.cells[frontier + run])) {
        lastWrong = run;
      }
      ++run;
    }
    if (run == 0) return;
    if (frontier + run == rowEnd && firstNonBlank[rowEnd] == kCells) {
      reach(loose(kCells, frontier, false, pen), sum(cost, costs.ed));
    }
    if (frontier + run == rowEnd) reach(loose(rowEnd, frontier, false, pen), sum(cost, costs.el));
    reach(loose(frontier + run, frontier, false, pen), sum(cost, costs.ech[run]));
    if (lastWrong >= 0) {
      reach(loose(frontier + lastWrong + 1, frontier, false, pen),
            sum(cost, costs.ech[lastWrong + 1]));
    }
  }

  void fromLoose(int cost, int frontier, int cursor, bool pending, int pen) {
    const int wrong = firstWrong[frontier];
    if (wrong == kCells) {
      const int total = sum(cost, finishCost(cursor, pending));
      const auto found = distance.find(kEnd);
      if (total < kNever && (found == distance.end() || total < found->second)) {
        endState =
            TerminalState{after.cursorShown ? after.cursor : cursor,
                          after.cursorShown ? false : pending, after.cursorShown, penAt(pen)};
      }
      reach(kEnd, total);
      return;
    }
    for (int target = frontier; target <= wrong; ++target) {
      reach(writing(target, pen), sum(cost, moveCost(costs, cursor, pending, target)));
    }
  }

  int run() {
    firstWrong[kCells] = firstNonBlank[kCells] = kCells;
    for (int cell = kCells - 1; cell >= 0; --cell) {
      firstWrong[cell] =
          looksAlike(costs, before.cells[cell], after.cells[cell]) ? firstWrong[cell + 1] : cell;
      firstNonBlank[cell] = after.cells[cell].code == kBlank ? firstNonBlank[cell + 1] : cell;
    }
    const std::uint64_t firstLoose = static_cast<std::uint64_t>(kCells + 1) * kPens;
    while (!queue.empty()) {
      const auto [cost, node] = queue.top();
      queue.pop();
      if (distance[node] != cost) continue;
      if (node == kEnd) return cost;
      if (node < firstLoose) {
        fromWriting(cost, static_cast<int>(node / kPens), static_cast<int>(node % kPens));
        continue;
      }
      std::uint64_t rest = node - firstLoose;
      const int pen = static_cast<int>(rest % kPens);
      rest /= kPens;
      const bool pending = rest % 2 != 0;
      rest /= 2;
      fromLoose(cost, static_cast<int>(rest / kCells), static_cast<int>(rest % kCells), pending,
                pen);
    }
    return kNever;
  }
};

}  // namespace

Shown shownOf(const TextScreen& screen) {
  Shown shown;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      shown.cells[(row - 1) * kScreenColumns + column - 1] = screen.cell(row, column);
    }
  }
  shown.cursor = (screen.cursorRow() - 1) * kScreenColumns + screen.cursorColumn() - 1;
  shown.cursorShown = screen.cursorVisible();
  return shown;
}

LeastPaint leastPaint(const StringCosts& costs, const Shown& before, const TerminalState& state,
                      const Shown& after) {
  Search search{costs, before, after, state.cursorShown};
  search.reach(Search::loose(0, state.cursor, state.pending, penIndex(state.pen)), 0);
  const int bytes = search.run();
  const LeastPaint erasingFirst = leastRepaint(costs, state, after);
  if (erasingFirst.bytes < bytes) return erasingFirst;
  return {bytes, search.endState};
}

LeastPaint leastRepaint(const StringCosts& costs, const TerminalState& state, const Shown& after) {
  Shown erased;  // every cell blank, in black
  Search search{costs, erased, after, state.cursorShown};
  for (Pen pen : {state.pen, Pen{8, false, false, true}}) {
    pen.blackBackground = costs.colours;
    search.reach(Search::loose(0, 0, false, penIndex(pen)),
                 sum(penChange(costs, state.pen, pen), costs.clear));
  }
  const int bytes = search.run();
  return {bytes, search.endState};
}

LeastPaint leastRepaintFromUnknown(const StringCosts& costs, const Shown& after) {
  const TerminalState reset{0, false, !after.cursorShown, Pen{}};
  LeastPaint least = leastRepaint(costs, reset, after);
  least.bytes = sum(least.bytes, std::min(costs.sgr0, costs.sgr[0]));
  return least;
}

}  // namespace noctilumen::bench
