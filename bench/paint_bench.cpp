// The bytes the program writes for each step of a one-degree turn, of a repaint after a resize
// and of the title, beside the least any program could write for it on the same terminal, on
// xterm-256color, vt100, linux and tmux-256color; every step replayed in an emulated terminal
// and checked against the model's screen. Then a paste of many one-degree turns at once: the
// processor time per command, beside that of the floor program's start, and the screen it ends
// on. Prints Markdown. Fails when a screen differs from the model's, or a step writes more than
// its bound (a tenth over the least) or less than the least (the least would then be wrong).
// Usage: paint_bench [--quick] [--term TERM] [BINARY]
//   --quick  a paste of 200 commands instead of 10,000, for a short check
//   --term   one terminal type instead of the four
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/least_paint.h"
#include "support/last_screen.h"
#include "support/terminal_session.h"

namespace noctilumen::bench {
namespace {

using terminal::TerminalSession;

constexpr std::string_view kTurn = " 8\r1\r";  // menu, turn left, by 1 degree

struct Options {
  const char* binary = NOCTILUMEN_BINARY;
  const char* floor = NOCTILUMEN_FLOOR;
  std::vector<const char*> terms = {"xterm-256color", "vt100", "linux", "tmux-256color"};
  int pastedCommands = 10000;
};

// The processor time the process has used so far, in nanoseconds.
long long processorNanoseconds(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/schedstat"};
  long long nanoseconds = 0;
  file >> nanoseconds;
  return nanoseconds;
}

// The screens the program waits on for `keys`, the blank screen first, and the last one.
std::vector<TextScreen> headlessScreens(std::string_view keys) {
  std::vector<TextScreen> screens{TextScreen{}};
  HeadlessFace face{keys};
  face.onWait = [&screens](const TextScreen& screen) { screens.push_back(screen); };
  try {
    runProgram(face);
  } catch (const InputEnded&) {
  }
  return screens;
}

struct Row {
  std::string what;
  std::size_t bytes;
  int least;
};

constexpr double kBound = 1.1;  // times the least

// The rows, and whether each is within its bound and not below the least.
bool printRows(const std::vector<Row>& rows) {
  std::printf("| step | bytes written | least | ratio |\n|---|---:|---:|---:|\n");
  bool within = true;
  for (const Row& row : rows) {
    const double ratio = static_cast<double>(row.bytes) / row.least;
    const bool fits = ratio <= kBound && row.bytes >= static_cast<std::size_t>(row.least);
    std::printf("| %s | %zu | %d | %s%.2f%s |\n", row.what.c_str(), row.bytes, row.least,
                fits ? "" : "**", ratio, fits ? "" : "**");
    within = within && fits;
  }
  if (!within) std::printf("\n- **a step is outside [least, %.1f x least]**\n", kBound);
  return within;
}

// Whether a line feed only moves down in the terminal's present modes (no carriage return
// added on output).
bool lineFeedMovesDown(int master) {
  termios modes{};
  if (tcgetattr(master, &modes) != 0) return false;
  return (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
}

struct Step {
  std::string_view key;
  std::string_view what;
};

constexpr Step kCycle[] = {
    {" ", "first view -> menu"},
    {"8", "menu: type 8 (echo)"},
    {"\r", "menu -> question (turn left)"},
    {"1", "question: type 1 (echo)"},
    {"\r", "question -> turned sky"},
};

void type(TerminalSession& session, std::string_view keys) {
  if (write(session.master(), keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::perror("write");
  }
}

// Notes a step whose screen in the terminal differs from the model's.
bool showsModel(TerminalSession& session, const TextScreen& screen, std::string_view what) {
  const std::string difference = session.differenceFrom(screen);
  if (difference.empty()) return true;
  std::printf("- **%.*s: the terminal does not show the model's screen** (%s)\n",
              static_cast<int>(what.size()), what.data(), difference.c_str());
  return false;
}

// The title, the one-degree cycle from the first view and a resize, each step checked.
bool measureSteps(const Options& options, const char* term) {
  if (!setUpTerminalType(term)) {
    std::printf("\n- **the terminal type %s is not known**\n", term);
    return false;
  }
  std::string keys = "  ";
  for (const Step& step : kCycle) keys += step.key;
  const std::vector<TextScreen> screens = headlessScreens(keys);
  // blank, title, introduction, first view, then one per step of the cycle
  const std::size_t turned = 3 + std::size(kCycle);
  if (screens.size() < turned + 1) {
    std::fprintf(stderr, "the steps no longer match the program's waits\n");
    return false;
  }
  TerminalSession session{options.binary, term};
  session.setAbilities({drawsColours(), hidesCursor()});
  bool alike = true;
  std::vector<Row> rows;
  const std::string title = session.readUntilQuiet();
  alike = showsModel(session, screens[1], "title") && alike;
  const StringCosts costs = readStringCosts(lineFeedMovesDown(session.master()));
  LeastPaint least = leastRepaint(costs, TerminalState{}, shownOf(screens[1]));
  rows.push_back({"start -> title", title.size(), least.bytes + costs.smcup});
  for (std::size_t index = 2; index <= 3; ++index) {  // to the first view, not counted
    type(session, " ");
    session.readUntilQuiet();
    alike = showsModel(session, screens[index], "introduction and first view") && alike;
    least = leastPaint(costs, shownOf(screens[index - 1]), least.after, shownOf(screens[index]));
  }
  std::size_t cycleBytes = 0;
  int cycleLeast = 0;
  for (std::size_t step = 0; step < std::size(kCycle); ++step) {
    const std::size_t index = 4 + step;
    type(session, kCycle[step].key);
    const std::string bytes = session.readUntilQuiet();
    alike = showsModel(session, screens[index], kCycle[step].what) && alike;
    least = leastPaint(costs, shownOf(screens[index - 1]), least.after, shownOf(screens[index]));
    rows.push_back({std::string{kCycle[step].what}, bytes.size(), least.bytes});
    cycleBytes += bytes.size();
    cycleLeast += least.bytes;
  }
  rows.push_back({"the whole cycle", cycleBytes, cycleLeast});
  session.resize(kScreenRows + 5, kScreenColumns + 20);
  const std::string repaint = session.readUntilQuiet();
  alike = showsModel(session, screens[turned], "repaint after a resize") && alike;
  least = leastRepaintFromUnknown(costs, shownOf(screens[turned]));
  rows.push_back({"turned sky, repainted after a resize", repaint.size(), least.bytes});
  std::printf("\n### %s, TERM=%s, LC_ALL=C.UTF-8\n\n", options.binary, term);
  return printRows(rows) && alike;
}

// The processor time of the floor program up to its first screen, the median of a few starts.
double floorStartMicroseconds(const Options& options) {
  std::vector<long long> times;
  for (int run = 0; run < 11; ++run) {
    TerminalSession floor{options.floor, options.terms.front()};
    floor.readUntilQuiet();
    times.push_back(processorNanoseconds(floor.pid()));
  }
  std::sort(times.begin(), times.end());
  return static_cast<double>(times[times.size() / 2]) / 1e3;
}

// The limit of a paste: a program that reads the same keys, does nothing with them, and writes
// the bytes the program wrote for it (its last screen) in one write; its processor time from
// the first key to the last screen.
double limitPasteNanoseconds(const Options& options, const std::string& keys,
                             const std::string& lastScreen) {
  TerminalSession limit{NOCTILUMEN_LIMIT_LAST_SCREEN,
                        options.terms.front(),
                        {lastScreen, std::to_string(keys.size())}};
  // Once it waits in a read of its standard input (system call 0 on descriptor 0).
  for (std::string call; call.rfind("0 0x0 ", 0) != 0;) {
    std::ifstream syscall{"/proc/" + std::to_string(limit.pid()) + "/syscall"};
    std::getline(syscall, call);
  }
  const long long before = processorNanoseconds(limit.pid());
  limit.paste(keys);
  limit.awaitQuiet(std::chrono::seconds(60));
  return static_cast<double>(processorNanoseconds(limit.pid()) - before);
}

// A paste of many one-degree turns at the first view: the processor time and the bytes per
// command, and the screen it ends on.
bool measurePaste(const Options& options) {
  std::string keys;
  for (int command = 0; command < options.pastedCommands; ++command) keys += kTurn;
  const TextScreen last = testing::lastScreenAfter("  " + keys);
  TerminalSession session{options.binary, options.terms.front()};
  session.readUntilQuiet();
  for (int key = 0; key < 2; ++key) {
    type(session, " ");
    session.readUntilQuiet();
  }
  const long long before = processorNanoseconds(session.pid());
  const std::size_t bytesBefore = session.bytesRead();
  session.keepBytes();
  session.paste(keys);
  const std::string difference = session.awaitScreen(last, std::chrono::seconds(120));
  const long long used = processorNanoseconds(session.pid()) - before;
  const std::size_t bytes = session.bytesRead() - bytesBefore;
  const double commands = options.pastedCommands;
  const double limit = limitPasteNanoseconds(options, keys, session.keptBytes());
  std::printf(
      "\n| a paste of %d one-degree turns, per command | program | limit |\n"
      "|---|---:|---:|\n",
      options.pastedCommands);
  std::printf("| processor time | %.1f us | %.2f us |\n",
              static_cast<double>(used) / 1e3 / commands, limit / 1e3 / commands);
  std::printf("| bytes written | %.2f | %.2f |\n", static_cast<double>(bytes) / commands,
              static_cast<double>(session.keptBytes().size()) / commands);
  std::printf("\n- the floor program's start, processor time (median of 11): %.0f us\n",
              floorStartMicroseconds(options));
  if (difference.empty()) return true;
  std::printf("- **the paste does not end on the model's screen** (%s)\n", difference.c_str());
  return false;
}

Options readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--quick") {
      options.pastedCommands = 200;
    } else if (argument == "--term" && i + 1 < argc) {
      options.terms = {argv[++i]};
    } else {
      options.binary = argv[i];
    }
  }
  return options;
}

}  // namespace
}  // namespace noctilumen::bench

int main(int argc, char** argv) {
  const noctilumen::bench::Options options = noctilumen::bench::readOptions(argc, argv);
  bool alike = true;
  for (const char* term : options.terms) {
    alike = noctilumen::bench::measureSteps(options, term) && alike;
  }
  alike = noctilumen::bench::measurePaste(options) && alike;
  return alike ? 0 : 1;
}
