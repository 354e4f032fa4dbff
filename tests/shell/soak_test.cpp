// Thousands of random but valid commands through the whole program on the headless console,
// drawn from a random engine with a fixed start so that every run types the same keys. After
// every command the redrawn sky and its prompt are checked, and the program must have read
// exactly the keys of the command: no more (an answer taken that should have been refused) and
// no fewer (a question still open when the keys ran out).
// What the screen should show is worked out here from a sky of the test's own: the stars of the
// reference table, moved by matrices of its own after every command (reference_sky.h), their
// cells found in double precision from the rules of the window, the cells, the symbols and the
// scale guard, never by the program's own functions or from its stored positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless_face.h"
#include "reference_sky.h"
#include "shell/main_cycle.h"
#include "shell/program_state.h"
#include "support/screen_rows.h"

namespace noctilumen {
namespace {

constexpr int kCommands = 10000;
constexpr std::uint32_t kEngineStart = 1187;
constexpr int kSkyLastRow = 23;
constexpr int kSkyLastColumn = 79;
constexpr int kWhite = 7;
constexpr int kLabelColour = 2;
constexpr int kBlinkingWhite = 23;

// The program rounds each product to single precision before the floor, which moves it by at
// most 2^-24 of its size; a star whose product lies within 2^-20 of its size of a whole
// number may land on either side of that border, so it is allowed both cells and required
// in neither.
constexpr int kCellBorderBits = 20;
// Likewise a factor whose guard product lies this close (relatively) to a limit of the guard
// may go either way in single precision; such a factor is not typed.
constexpr double kGuardMargin = 1e-5;

using testing::ModelStar;
using testing::ReferenceSky;
using testing::trimmedRow;

std::string screenDump(const TextScreen& screen) {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) dump += trimmedRow(screen, row) + "\n";
  return dump;
}

std::string visibleKeys(std::string_view keys) {
  std::string text;
  for (char c : keys) text += c == '\r' ? std::string{"<Enter>"} : std::string(1, c);
  return text;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "]";
  return text;
}

// The window: |x| up to the float 0.32, |z| up to the float 0.2, y not negative; ends included.
bool inWindow(const ModelStar& p) {
  const double x = p.x, y = p.y, z = p.z;
  return x >= -double{0.32f} && x <= double{0.32f} && y >= 0.0 && z >= -double{0.2f} &&
         z <= double{0.2f};
}

// The whole numbers that floor(product) may come out as, once the product is rounded.
std::pair<int, int> floorsNear(double product) {
  const double margin = std::ldexp(std::fabs(product), -kCellBorderBits);
  return {static_cast<int>(std::floor(product - margin)),
          static_cast<int>(std::floor(product + margin))};
}

// Where a star in the window lands: column floor(x * 121.875) + 40, row 12 - floor(z * 55).
// Both products are exact in double (24 bits of x or z times a short constant).
struct ReferenceCell {
  int firstRow, lastRow, firstColumn, lastColumn;
  bool decided() const { return firstRow == lastRow && firstColumn == lastColumn; }
};

ReferenceCell referenceCell(const ModelStar& p) {
  const auto [columnLow, columnHigh] = floorsNear(double{p.x} * 121.875);
  const auto [rowLow, rowHigh] = floorsNear(double{p.z} * 55.0);
  return {12 - rowHigh, 12 - rowLow, columnLow + 40, columnHigh + 40};
}

struct Symbol {
  char code;
  int colour;
};

Symbol symbolFor(float magnitude) {
  if (magnitude <= 0.99f) return {'@', kWhite};
  if (magnitude <= 1.99f) return {'*', kWhite};
  if (magnitude <= 2.99f) return {'+', kWhite};
  return {'.', kBlinkingWhite};
}

// The scale guard: a factor other than 1 is refused when it would carry some star's
// |x| + |y| + |z| above half the largest float, or, failing that, when it would bring the
// largest coordinate of every star below the smallest normal float.
enum class GuardAnswer { takes, tooFarApart, tooCloseTogether, tooNearToTell };

GuardAnswer guardAnswer(const ReferenceSky& sky, float factor) {
  if (factor == 1.0f) return GuardAnswer::takes;
  const double farthest = double{FLT_MAX} / 2.0;
  const double smallest = FLT_MIN;
  bool surelyTooFar = false, maybeTooFar = false, surelyKept = false, maybeKept = false;
  for (const ModelStar& p : sky.stars()) {
    const double x = std::fabs(p.x), y = std::fabs(p.y), z = std::fabs(p.z);
    const double spread = factor * (x + y + z);
    const double kept = factor * std::max({x, y, z});
    surelyTooFar = surelyTooFar || spread > farthest * (1.0 + kGuardMargin);
    maybeTooFar = maybeTooFar || spread > farthest * (1.0 - kGuardMargin);
    surelyKept = surelyKept || kept >= smallest * (1.0 + kGuardMargin);
    maybeKept = maybeKept || kept >= smallest * (1.0 - kGuardMargin);
  }
  if (surelyTooFar) return GuardAnswer::tooFarApart;
  if (maybeTooFar) return GuardAnswer::tooNearToTell;
  if (surelyKept) return GuardAnswer::takes;
  if (maybeKept) return GuardAnswer::tooNearToTell;
  return GuardAnswer::tooCloseTogether;
}

// A wrong answer and the lines the question shows for it before it asks again.
struct WrongAnswer {
  std::string_view typed;
  std::string_view shown;
};

constexpr std::string_view kRedo = "?Redo from start";
constexpr std::string_view kOverflow = "Overflow / ?Redo from start";

constexpr std::array<WrongAnswer, 7> kWrongDegrees{{
    {"-1", "Number must be 0 to 360"},
    {"360.5", "Number must be 0 to 360"},
    {"-0.001", "Number must be 0 to 360"},
    {"1000", "Number must be 0 to 360"},
    {"1e40", kOverflow},
    {"x", kRedo},
    {"1,2", kRedo},
}};
constexpr std::array<WrongAnswer, 7> kWrongSpreads{{
    {"0.5", "Number must be 1 to 10"},
    {"10.01", "Number must be 1 to 10"},
    {"0", "Number must be 1 to 10"},
    {"", "Number must be 1 to 10"},
    {"-3", "Number must be 1 to 10"},
    {"1e40", kOverflow},
    {"12abc", kRedo},
}};
constexpr std::array<WrongAnswer, 7> kWrongDrawings{{
    {"0.09", "Number must be .1 to 1"},
    {"2", "Number must be .1 to 1"},
    {"0", "Number must be .1 to 1"},
    {"", "Number must be .1 to 1"},
    {"-0.5", "Number must be .1 to 1"},
    {"1e40", kOverflow},
    {"1..5", kRedo},
}};

constexpr std::array<std::string_view, 8> kAmountPrompts{
    "Enter a factor between 1 and 10",
    "Enter a factor between .1 and 1",
    "How many degrees to the left",
    "How many degrees to the right",
    "How many degrees up",
    "How many degrees down",
    "How many degrees clockwise",
    "How many degrees counter-clockwise",
};

// The menu's colours by row; 0 for a row that stays empty.
constexpr std::array<int, 17> kMenuColours{7, 0, 2, 2, 2, 6, 6, 2, 2, 6, 6, 6, 6, 6, 6, 7, 0};

// The keys of one command after the prompt's key; for the questions of actions 6 to 13, its
// prompt and the lines each refusal should show; and what the command must do: the action with
// the amount taken, or the name searched as the console hands it over.
struct Command {
  std::string keys;
  std::string_view prompt;
  std::vector<std::string> refusals;
  int action = 0;
  float amount = 1.0f;
  std::string searchLine;
};

// The menu entry, then the answers to the command's question, wrong ones first now and then,
// always ending in one that is taken.
class CommandWriter {
 public:
  explicit CommandWriter(const ReferenceSky& sky) : sky_(sky), engine_(kEngineStart) {}

  Command nextCommand() {
    const int action = nextAction();
    Command command{menuEntry(action), {}, {}, action, 1.0f, {}};
    if (action <= 3) nameAnswers(action, command);
    if (action >= 6) command.prompt = kAmountPrompts[action - 6];
    if (action == 6 || action == 7) factorAnswers(action, command);
    if (action >= 8) degreeAnswers(command);
    return command;
  }

  int spreadRefusals() const { return spreadRefusals_; }
  int drawingRefusals() const { return drawingRefusals_; }

 private:
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <std::size_t N>
  std::string oneOf(const std::array<std::string_view, N>& items) {
    return std::string{items[below(N)]};
  }

  // Now and then a long run of spreading or of drawing together, out to where the stars
  // cannot take it any more, and then scalings straight back; otherwise any action.
  int nextAction() {
    if (burstLeft_ == 0 && chance(1)) {
      burstLeft_ = 45;
      burstAction_ = chance(50) ? 6 : 7;
    }
    if (burstLeft_ > 0) {
      --burstLeft_;
      return burstAction_;
    }
    const double scale = currentScale();
    if (scale > 4.0) return 7;
    if (scale < 0.25) return 6;
    return 1 + below(13);
  }

  // Rotations keep lengths, so star 1's distance from the origin is the accumulated scale.
  double currentScale() const {
    const ModelStar& p = sky_.star(1);
    return std::sqrt(double{p.x} * p.x + double{p.y} * p.y + double{p.z} * p.z);
  }

  std::string menuEntry(int action) {
    std::string keys;
    if (chance(10)) keys += oneOf<8>({"0", "15", "-1", "99", "abc", "", "1,2", "14abc"}) + "\r";
    keys += std::to_string(action);
    if (chance(10)) keys += ".5";  // the menu takes the whole part
    return keys + "\r";
  }

  template <std::size_t N>
  void wrongAnswers(const std::array<WrongAnswer, N>& answers, Command& command) {
    for (int attempts = below(3); attempts > 0; --attempts) {
      const WrongAnswer& wrong = answers[below(N)];
      command.keys += std::string{wrong.typed} + "\r";
      command.refusals.emplace_back(wrong.shown);
    }
  }

  void degreeAnswers(Command& command) {
    wrongAnswers(kWrongDegrees, command);
    std::string degrees = chance(5)   ? "0"
                          : chance(5) ? "360"
                                      : formatted("%.1f", below(3601) / 10.0);
    command.keys += degrees + "\r";
    command.amount = std::strtof(degrees.c_str(), nullptr);
  }

  void factorAnswers(int action, Command& command) {
    const bool spread = action == 6;
    wrongAnswers(spread ? kWrongSpreads : kWrongDrawings, command);
    std::string factor = burstLeft_ > 0 ? (spread ? "10" : ".1")
                         : spread       ? formatted("%.3f", 1.0 + below(9001) / 1000.0)
                                        : formatted("%.3f", 0.1 + below(901) / 1000.0);
    command.amount = std::strtof(factor.c_str(), nullptr);
    GuardAnswer answer = guardAnswer(sky_, command.amount);
    if (answer == GuardAnswer::tooNearToTell) {
      factor = "1";
      answer = GuardAnswer::takes;
    }
    command.keys += factor + "\r";
    if (answer != GuardAnswer::takes) command.amount = 1.0f;
    if (answer == GuardAnswer::takes) return;
    // Where the stars cannot take the factor, the program says so, and 1 is always taken.
    if (answer == GuardAnswer::tooFarApart) {
      ++spreadRefusals_;
      command.refusals.emplace_back("The stars cannot be spread any farther.");
    } else {
      ++drawingRefusals_;
      command.refusals.emplace_back("The stars cannot be drawn any closer together.");
    }
    command.keys += "1\r";
  }

  void nameAnswers(int action, Command& command) {
    std::string keys;
    for (int attempts = below(3); attempts > 0; --attempts) {
      keys += (action == 1   ? oneOf<6>({"SIRIUS", "Nowhere", "q car", "Xyz", "", "a,b"})
               : action == 2 ? oneOf<5>({"alpha centauri", "Nowhere", "SIRIUS", "", "b,c"})
                             : oneOf<5>({"Vela", "ursa major", "Nowhere", "Draco", ""})) +
              "\r";
    }
    command.searchLine = goodName(action);
    std::string name = command.searchLine;
    if (name.find(',') != std::string::npos) name = "\"" + name + "\"";
    if (chance(10)) name = "  " + name + "  ";
    command.keys += keys + name + "\r";
  }

  // The beginning of a real name, as a user might type it: sometimes with a small first
  // letter where the program capitalises it.
  std::string goodName(int action) {
    for (;;) {
      const ModelStar& star = sky_.star(1 + below(static_cast<int>(sky_.stars().size())));
      if (action == 3 && !star.scientificName.starts_with("Alpha")) continue;
      const std::string& name = action == 1   ? star.commonName
                                : action == 2 ? star.scientificName
                                              : star.constellation;
      if (name.empty()) continue;
      // With a blank in second place ("q Car") the text is kept as typed, so that blank must
      // be typed too; otherwise a small first letter would be capitalised.
      const bool keptAsTyped = name.size() >= 2 && name[1] == ' ';
      if (!keptAsTyped && name[0] >= 'a' && name[0] <= 'z') continue;
      const std::size_t shortest = keptAsTyped ? 3 : 1;
      std::string prefix = name.substr(0, shortest + below(int(name.size() - shortest) + 1));
      const bool capitalised = prefix.size() == 1 || prefix[1] != ' ';
      if (capitalised && prefix[0] >= 'A' && prefix[0] <= 'Z' && chance(50)) {
        prefix[0] = static_cast<char>(prefix[0] + 32);
      }
      return prefix;
    }
  }

  static std::string formatted(const char* format, double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
  }

  const ReferenceSky& sky_;
  std::mt19937 engine_;
  int burstLeft_ = 0;
  int burstAction_ = 6;
  int spreadRefusals_ = 0;
  int drawingRefusals_ = 0;
};

// What may show in one cell of the sky: the symbols of the stars that may land there, up to
// the first one that surely does (the first writer wins), and whether one surely does.
struct CellExpectation {
  std::string symbols;
  bool taken = false;
};
using SkyExpectation = std::array<std::array<CellExpectation, kScreenColumns + 2>, kSkyLastRow + 2>;

// Looks at the screen at every wait, feeds the next command at every redrawn sky, and
// records the first thing that is wrong; from then on it feeds nothing, so the run ends.
class SoakFace : public HeadlessFace {
 public:
  SoakFace() : HeadlessFace("  ") {  // the title's and the introduction's keys
    onWait = [this](const TextScreen&) {
      if (problem.empty()) inspectWait();
    };
  }

  void watch(ReferenceSky& sky, CommandWriter& writer) {
    sky_ = &sky;
    writer_ = &writer;
  }
  std::string problem;
  int commandsRun = 0;

 private:
  void inspectWait() {
    ++waits_;
    if (shownScreen().colour() != kWhite) return fail("the colour is not 7 at a wait");
    if (waits_ <= 2) return;  // the title and the introduction
    if (trimmedRow(shownScreen(), 24) == "Press any key to continue") {
      if (pendingKeys() != 0) return fail("the command left keys unread");
      checkCommandEnd();
      if (problem.empty()) moveReferenceSky();
      if (problem.empty()) checkSky();
      if (problem.empty()) feedNextCommand();
      return;
    }
    if (pendingKeys() == 0) return fail("the keys ran out at a question");
    if (!menuSeen_) checkMenu();
    noteRefusal();
  }

  void feedNextCommand() {
    if (commandsRun == kCommands) return typeKeys(" 14\r");
    ++commandsRun;
    command_ = writer_->nextCommand();
    menuSeen_ = false;
    refusalsShown_.clear();
    typeKeys(" " + command_.keys);
  }

  void checkCommandEnd() {
    if (commandsRun == 0) return;  // the first view, after loading
    if (!menuSeen_) return fail("the menu was not shown with its question");
    if (refusalsShown_ != command_.refusals) {
      fail("the question showed the refusals " + joined(refusalsShown_) + " instead of " +
           joined(command_.refusals));
    }
  }

  // The command's effect on the test's own sky.
  void moveReferenceSky() {
    const int action = command_.action;
    if (action == 0) return;  // the first view, after loading
    if (action <= 3) {
      const int found = sky_->find(action, command_.searchLine);
      if (found == 0)
        return fail("the reference sky has no star named \"" + command_.searchLine + "\"");
      return sky_->centreOn(found);
    }
    if (action <= 7) return sky_->scale(command_.amount);
    sky_->turn(action, command_.amount);
  }

  // The menu as it stands when its question is first asked, before anything scrolls.
  void checkMenu() {
    const TextScreen& screen = shownScreen();
    if (trimmedRow(screen, 18) != "What action would you like to take?" ||
        trimmedRow(screen, 19) != "Enter a number between 1 and 14.?") {
      return;
    }
    menuSeen_ = true;
    for (int row = 1; row <= static_cast<int>(kMenuColours.size()); ++row) {
      const int colour = kMenuColours[row - 1];
      if ((colour == 0) != trimmedRow(screen, row).empty()) return failAtRow("a menu line", row);
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (cell.code != kBlank && cell.colour != colour) {
          return failAtRow("a menu letter in colour " + std::to_string(cell.colour), row);
        }
      }
    }
  }

  // When a question of actions 6 to 13 is asked again, the lines between the refused entry
  // and the new prompt.
  void noteRefusal() {
    if (command_.prompt.empty()) return;
    const std::string prompt = std::string{command_.prompt} + "?";
    if (trimmedRow(shownScreen(), 24) != prompt) return;
    std::vector<std::string> lines;
    for (int row = 23; row >= 1 && !trimmedRow(shownScreen(), row).starts_with(prompt); --row) {
      lines.insert(lines.begin(), trimmedRow(shownScreen(), row));
    }
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : " / ") + line;
    refusalsShown_.push_back(shown);
  }

  void checkSky() {
    SkyExpectation sky{};
    std::vector<ReferenceCell> undecided;
    for (const ModelStar& p : sky_->stars()) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return fail(p.scientificName + " is no longer at a finite place");
      }
      if (!inWindow(p)) continue;
      const ReferenceCell cell = referenceCell(p);
      expectStar(sky, cell, symbolFor(p.magnitude).code);
      if (!cell.decided()) undecided.push_back(cell);
    }
    checkSkyCells(sky);
    for (const ReferenceCell& cell : undecided) {
      if (problem.empty() && !anyShown(cell)) {
        failAtRow("a star near a cell border in none of its cells", cell.firstRow);
      }
    }
    if (problem.empty() && !trimmedRow(shownScreen(), 25).empty()) fail("row 25 is not blank");
  }

  static void expectStar(SkyExpectation& sky, const ReferenceCell& cell, char symbol) {
    for (int row = std::max(cell.firstRow, 0); row <= std::min(cell.lastRow, kSkyLastRow + 1);
         ++row) {
      for (int column = std::max(cell.firstColumn, 0);
           column <= std::min(cell.lastColumn, kScreenColumns + 1); ++column) {
        CellExpectation& expected = sky[row][column];
        if (expected.taken) continue;
        expected.symbols += symbol;
        expected.taken = cell.decided();
      }
    }
  }

  bool anyShown(const ReferenceCell& cell) const {
    for (int row = std::max(cell.firstRow, 1); row <= std::min(cell.lastRow, kSkyLastRow); ++row) {
      for (int column = std::max(cell.firstColumn, 1);
           column <= std::min(cell.lastColumn, kSkyLastColumn); ++column) {
        if (shownScreen().cell(row, column).code != kBlank) return true;
      }
    }
    return false;
  }

  // Every star that surely lands in a cell shows there, as the symbol of the first star that
  // may land there; every other character is a name's letter, and only after actions 4 and 5.
  // Column 80 and rows 24 and 25 are never the sky's.
  void checkSkyCells(const SkyExpectation& sky) {
    const bool labels = command_.action == 4 || command_.action == 5;
    for (int row = 1; row <= kSkyLastRow; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = shownScreen().cell(row, column);
        const CellExpectation& expected = sky[row][column];
        const auto at = [&](const std::string& what) {
          fail(what + " at row " + std::to_string(row) + ", column " + std::to_string(column));
        };
        if (cell.code == kBlank) {
          if (expected.taken) return at("a star in the window is not shown");
          continue;
        }
        if (column > kSkyLastColumn) return at("a character in column 80");
        if (cell.colour == kLabelColour) {
          if (!labels) return at("a name's letter without names asked for");
          continue;
        }
        if (expected.symbols.find(static_cast<char>(cell.code)) == std::string::npos) {
          return at(expected.symbols.empty() ? "a character where no star is"
                                             : "not the symbol of the star there");
        }
        const int colour = cell.code == '.' ? kBlinkingWhite : kWhite;
        if (cell.colour != colour) return at("a star's symbol in the wrong colour");
      }
    }
  }

  void failAtRow(const std::string& what, int row) {
    fail(what + " at row " + std::to_string(row));
  }

  void fail(const std::string& what) {
    problem = what + " after command " + std::to_string(commandsRun) + " (keys \"" +
              visibleKeys(command_.keys) + "\"); the screen:\n" + screenDump(shownScreen());
  }

  ReferenceSky* sky_ = nullptr;
  CommandWriter* writer_ = nullptr;
  int waits_ = 0;
  Command command_;
  bool menuSeen_ = false;
  std::vector<std::string> refusalsShown_;
};

TEST(Soak, ThousandsOfRandomCommandsKeepTheSkyOnTheScreenAndTheQuestionsAnswered) {
  SoakFace face;
  Console console{face};
  auto state = std::make_unique<ProgramState>(console);
  ReferenceSky sky;
  CommandWriter writer{sky};
  face.watch(sky, writer);

  try {
    startUp(*state);
    mainCycle(*state);
  } catch (const InputEnded&) {
    ADD_FAILURE() << "the run did not reach Quit";
  }
  EXPECT_TRUE(face.problem.empty()) << face.problem;
  EXPECT_EQ(face.commandsRun, kCommands);
  EXPECT_EQ(face.lastWords(), "Program finished.");
  // The runs of spreading and of drawing together did reach the points the stars cannot take.
  EXPECT_GT(writer.spreadRefusals(), 0);
  EXPECT_GT(writer.drawingRefusals(), 0);
}

}  // namespace
}  // namespace noctilumen
