// Thousands of random but valid commands through the whole program on the headless console,
// drawn from a random engine with a fixed start so that every run types the same keys. After
// every command the redrawn sky, its prompt and the stars' positions are checked, and the
// program must have read exactly the keys of the command: no more (an answer taken that
// should have been refused) and no fewer (a question still open when the keys ran out).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "commands/view_commands.h"
#include "console/console.h"
#include "console/headless_face.h"
#include "console/line_parsing.h"
#include "shell/main_cycle.h"
#include "sky/plot_star.h"

namespace noctilumen {
namespace {

constexpr int kCommands = 10000;
constexpr std::uint32_t kEngineStart = 1187;
constexpr int kSkyLastRow = 23;
constexpr int kSkyLastColumn = 79;
constexpr int kLabelColour = 2;

std::string trimmed(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screenDump(const TextScreen& screen) {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) dump += trimmed(screen, row) + "\n";
  return dump;
}

std::string visibleKeys(std::string_view keys) {
  std::string text;
  for (char c : keys) text += c == '\r' ? std::string{"<Enter>"} : std::string(1, c);
  return text;
}

// The keys of one command after the prompt's key: the menu entry, then the answers to the
// command's question, wrong ones first now and then, always ending in one that is taken.
class CommandWriter {
 public:
  explicit CommandWriter(const ProgramState& state) : state_(state), engine_(kEngineStart) {}

  std::string nextCommand() {
    const int action = nextAction();
    std::string keys = menuEntry(action);
    if (action <= 3) keys += nameAnswers(action);
    if (action == 6 || action == 7) keys += factorAnswers(action);
    if (action >= 8) keys += degreeAnswers();
    return keys;
  }

  int guardRefusals() const { return guardRefusals_; }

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
    const PositionVector& p = state_.catalogue.position[1];
    return std::sqrt(double{p.x} * p.x + double{p.y} * p.y + double{p.z} * p.z);
  }

  std::string menuEntry(int action) {
    std::string keys;
    if (chance(10)) keys += oneOf<8>({"0", "15", "-1", "99", "abc", "", "1,2", "14abc"}) + "\r";
    keys += std::to_string(action);
    if (chance(10)) keys += ".5";  // the menu takes the whole part
    return keys + "\r";
  }

  std::string degreeAnswers() {
    std::string keys;
    for (int attempts = below(3); attempts > 0; --attempts) {
      keys += oneOf<7>({"-1", "360.5", "-0.001", "1000", "1e40", "x", "1,2"}) + "\r";
    }
    if (chance(5)) return keys + "0\r";
    if (chance(5)) return keys + "360\r";
    return keys + formatted("%.1f", below(3601) / 10.0) + "\r";
  }

  std::string factorAnswers(int action) {
    const bool spread = action == 6;
    std::string keys;
    for (int attempts = below(3); attempts > 0; --attempts) {
      keys += (spread ? oneOf<7>({"0.5", "10.01", "0", "", "-3", "1e40", "12abc"})
                      : oneOf<7>({"0.09", "2", "0", "", "-0.5", "1e40", "1..5"})) +
              "\r";
    }
    std::string factor = burstLeft_ > 0 ? (spread ? "10" : ".1")
                         : spread       ? formatted("%.3f", 1.0 + below(9001) / 1000.0)
                                        : formatted("%.3f", 0.1 + below(901) / 1000.0);
    keys += factor + "\r";
    // Where the stars cannot take the factor, the program says so and 1 is always taken.
    if (scaleRefusal(state_, readNumberText(factor).value) != ScaleRefusal::none) {
      ++guardRefusals_;
      keys += "1\r";
    }
    return keys;
  }

  std::string nameAnswers(int action) {
    std::string keys;
    for (int attempts = below(3); attempts > 0; --attempts) {
      keys += (action == 1   ? oneOf<6>({"SIRIUS", "Nowhere", "q car", "Xyz", "", "a,b"})
               : action == 2 ? oneOf<5>({"alpha centauri", "Nowhere", "SIRIUS", "", "b,c"})
                             : oneOf<5>({"Vela", "ursa major", "Nowhere", "Draco", ""})) +
              "\r";
    }
    std::string name = goodName(action);
    if (name.find(',') != std::string::npos) name = "\"" + name + "\"";
    if (chance(10)) name = "  " + name + "  ";
    return keys + name + "\r";
  }

  // The beginning of a real name, as a user might type it: sometimes with a small first
  // letter where the program capitalises it.
  std::string goodName(int action) {
    for (;;) {
      const int star = 1 + below(static_cast<int>(state_.starCount));
      const StarCatalogue& c = state_.catalogue;
      if (action == 3 && !c.scientificName[star].starts_with("Alpha")) continue;
      const std::string& name = action == 1   ? c.commonName[star]
                                : action == 2 ? c.scientificName[star]
                                              : c.constellation[star];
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

  const ProgramState& state_;
  std::mt19937 engine_;
  int burstLeft_ = 0;
  int burstAction_ = 6;
  int guardRefusals_ = 0;
};

// Looks at the screen at every wait, feeds the next command at every redrawn sky, and
// records the first thing that is wrong; from then on it feeds nothing, so the run ends.
class SoakFace : public HeadlessFace {
 public:
  SoakFace() : HeadlessFace("  ") {  // the title's and the introduction's keys
    onWait = [this](const TextScreen&) {
      if (problem.empty()) inspectWait();
    };
  }

  void watch(const ProgramState& state, CommandWriter& writer) {
    state_ = &state;
    writer_ = &writer;
  }
  std::string problem;
  int commandsRun = 0;

 private:
  void inspectWait() {
    ++waits_;
    if (shownScreen().colour() != kDefaultColour) return fail("the colour is not 7 at a wait");
    const bool afterStartUp = waits_ > 2;
    if (afterStartUp && trimmed(shownScreen(), 24) == "Press any key to continue") {
      if (pendingKeys() != 0) return fail("the command left keys unread");
      checkSky();
      if (problem.empty()) feedNextCommand();
    } else if (afterStartUp && pendingKeys() == 0) {
      fail("the keys ran out at a question");
    }
  }

  void feedNextCommand() {
    if (commandsRun == kCommands) return typeKeys(" 14\r");
    ++commandsRun;
    lastCommand_ = writer_->nextCommand();
    typeKeys(" " + lastCommand_);
  }

  void checkSky() {
    std::array<std::array<bool, kScreenColumns + 1>, kSkyLastRow + 1> starCell{};
    for (int star = 1; star <= static_cast<int>(state_->starCount); ++star) {
      const PositionVector& p = state_->catalogue.position[star];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return fail("star " + std::to_string(star) + " is no longer at a finite place");
      }
      if (!isInViewWindow(p.x, p.y, p.z)) continue;
      const ScreenCell cell = projectToCell(p.x, p.z);
      if (cell.row < 1 || cell.row > kSkyLastRow || cell.column < 1 ||
          cell.column > kSkyLastColumn) {
        return fail("star " + std::to_string(star) + " projects outside rows 1-23, columns 1-79");
      }
      starCell[cell.row][cell.column] = true;
    }
    checkSkyCells(starCell);
    if (trimmed(shownScreen(), 25) != "") fail("row 25 is not blank under the sky");
  }

  // Every star in the window shows in its cell; every other character is a name's letter,
  // and only after actions 4 and 5.
  void checkSkyCells(
      const std::array<std::array<bool, kScreenColumns + 1>, kSkyLastRow + 1>& stars) {
    const bool labels = state_->actionNumber == 4.0f || state_->actionNumber == 5.0f;
    for (int row = 1; row <= kSkyLastRow; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = shownScreen().cell(row, column);
        const auto at = [&](std::string what) {
          fail(what + " at row " + std::to_string(row) + ", column " + std::to_string(column));
        };
        const bool star = column <= kSkyLastColumn && stars[row][column];
        if (star && cell.code == kBlank) return at("a star in the window is not shown");
        if (cell.code == kBlank) continue;
        if (column > kSkyLastColumn) return at("a character in column 80");
        if (labels && cell.colour == kLabelColour) continue;
        if (!star) return at("a character where no star is");
        if (!isStarSymbol(cell)) return at("not a star's symbol");
      }
    }
  }

  static bool isStarSymbol(const Cell& cell) {
    if (cell.code == '.') return cell.colour == 23;
    return (cell.code == '@' || cell.code == '*' || cell.code == '+') && cell.colour == 7;
  }

  void fail(const std::string& what) {
    problem = what + " after command " + std::to_string(commandsRun) + " (keys \"" +
              visibleKeys(lastCommand_) + "\"); the screen:\n" + screenDump(shownScreen());
  }

  const ProgramState* state_ = nullptr;
  CommandWriter* writer_ = nullptr;
  int waits_ = 0;
  std::string lastCommand_;
};

TEST(Soak, ThousandsOfRandomCommandsKeepTheSkyOnTheScreenAndTheQuestionsAnswered) {
  SoakFace face;
  Console console{face};
  auto state = std::make_unique<ProgramState>(console);
  CommandWriter writer{*state};
  face.watch(*state, writer);

  try {
    startUp(*state);
    mainCycle(*state);
  } catch (const InputEnded&) {
    ADD_FAILURE() << "the run did not reach Quit";
  }
  EXPECT_TRUE(face.problem.empty()) << face.problem;
  EXPECT_EQ(face.commandsRun, kCommands);
  EXPECT_EQ(face.lastWords(), "Program finished.");
  // The runs of spreading and drawing together did reach the point the stars cannot take.
  EXPECT_GT(writer.guardRefusals(), 0);
}

}  // namespace
}  // namespace noctilumen
