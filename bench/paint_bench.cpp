// The bytes the program writes for each step of a one-degree turn, of a repaint after a resize
// and of the title, beside the least any program could write for it on the same terminal; every
// step replayed in an emulated terminal and checked against the model's screen. Then a paste of
// many one-degree turns at once: the processor time per command, beside that of the floor
// program's start, and the screen it ends on. Prints Markdown.
// Usage: paint_bench [--quick] [--term TERM] [BINARY]
//   --quick  a paste of 200 commands instead of 10,000, for a short check
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/emulated_terminal.h"
#include "bench/least_paint.h"
#include "console/headless_face.h"
#include "shell/main_cycle.h"

namespace noctilumen::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuietMilliseconds = 150;
constexpr std::string_view kTurn = " 8\r1\r";  // menu, turn left, by 1 degree

struct Options {
  const char* binary = NOCTILUMEN_BINARY;
  const char* floor = NOCTILUMEN_FLOOR;
  const char* term = "xterm-256color";
  int pastedCommands = 10000;
};

struct Child {
  pid_t pid = -1;
  int master = -1;
};

Child startInTerminal(const char* program, const char* term) {
  winsize size{};
  size.ws_row = kScreenRows;
  size.ws_col = kScreenColumns;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (child.pid == 0) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(program, program, static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  return child;
}

void stop(const Child& child) {
  kill(child.pid, SIGTERM);
  waitpid(child.pid, nullptr, 0);
  close(child.master);
}

// Reads until the terminal has been quiet for a while (or is closed).
std::string readUntilQuiet(int master) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd input{master, POLLIN, 0};
    if (poll(&input, 1, kQuietMilliseconds) <= 0) return bytes;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

void sendKeys(int master, std::string_view keys) {
  if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::perror("write");
  }
}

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

void printRows(const std::vector<Row>& rows) {
  std::printf("| step | bytes written | least | ratio |\n|---|---:|---:|---:|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %zu | %d | %.2f |\n", row.what.c_str(), row.bytes, row.least,
                static_cast<double>(row.bytes) / row.least);
  }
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

// The title, the one-degree cycle from the first view and a resize, each step checked.
bool measureSteps(const Options& options) {
  std::string keys = "  ";
  for (const Step& step : kCycle) keys += step.key;
  const std::vector<TextScreen> screens = headlessScreens(keys);
  // blank, title, introduction, first view, then one per step of the cycle
  const std::size_t turned = 3 + std::size(kCycle);
  if (screens.size() < turned + 1) {
    std::fprintf(stderr, "the steps no longer match the program's waits\n");
    return false;
  }
  const Child child = startInTerminal(options.binary, options.term);
  EmulatedTerminal emulated{kScreenRows, kScreenColumns};
  bool alike = true;
  const auto check = [&](const std::string& bytes, const TextScreen& screen,
                         std::string_view what) {
    emulated.feed(bytes);
    const std::string difference = emulated.differenceFrom(screen);
    if (difference.empty()) return;
    std::printf("- **%.*s: the terminal does not show the model's screen** (%s)\n",
                static_cast<int>(what.size()), what.data(), difference.c_str());
    alike = false;
  };
  std::vector<Row> rows;
  const std::string title = readUntilQuiet(child.master);
  const StringCosts costs = readStringCosts(lineFeedMovesDown(child.master));
  check(title, screens[1], "title");
  TerminalState state;
  LeastPaint least = leastRepaint(costs, state, shownOf(screens[1]));
  rows.push_back({"start -> title", title.size(), least.bytes + costs.smcup});
  for (std::size_t index = 2; index <= 3; ++index) {  // to the first view, not counted
    sendKeys(child.master, " ");
    check(readUntilQuiet(child.master), screens[index], "introduction and first view");
    least = leastPaint(costs, shownOf(screens[index - 1]), least.after, shownOf(screens[index]));
  }
  std::size_t cycleBytes = 0;
  int cycleLeast = 0;
  for (std::size_t step = 0; step < std::size(kCycle); ++step) {
    const std::size_t index = 4 + step;
    sendKeys(child.master, kCycle[step].key);
    const std::string bytes = readUntilQuiet(child.master);
    check(bytes, screens[index], kCycle[step].what);
    least = leastPaint(costs, shownOf(screens[index - 1]), least.after, shownOf(screens[index]));
    rows.push_back({std::string{kCycle[step].what}, bytes.size(), least.bytes});
    cycleBytes += bytes.size();
    cycleLeast += least.bytes;
  }
  rows.push_back({"the whole cycle", cycleBytes, cycleLeast});
  winsize larger{};
  larger.ws_row = kScreenRows + 5;
  larger.ws_col = kScreenColumns + 20;
  emulated.resize(larger.ws_row, larger.ws_col);
  ioctl(child.master, TIOCSWINSZ, &larger);
  const std::string repaint = readUntilQuiet(child.master);
  check(repaint, screens[turned], "repaint after a resize");
  least = leastRepaint(costs, least.after, shownOf(screens[turned]));
  rows.push_back({"turned sky, repainted after a resize", repaint.size(), least.bytes});
  stop(child);
  std::printf("\n### %s, TERM=%s, LC_ALL=C.UTF-8\n\n", options.binary, options.term);
  printRows(rows);
  return alike;
}

// Writes `keys` while reading what the program writes meanwhile (neither side may block the
// other); then reads until `emulated` shows `last` and the terminal is quiet.
std::size_t paste(const Child& child, std::string_view keys, EmulatedTerminal& emulated,
                  const TextScreen& last, bool& alike) {
  fcntl(child.master, F_SETFL, fcntl(child.master, F_GETFL) | O_NONBLOCK);
  std::size_t bytes = 0;
  char buffer[65536];
  const auto take = [&] {
    const ssize_t count = read(child.master, buffer, sizeof buffer);
    if (count <= 0) return false;
    emulated.feed({buffer, static_cast<std::size_t>(count)});
    bytes += static_cast<std::size_t>(count);
    return true;
  };
  while (!keys.empty()) {
    pollfd both{child.master, POLLIN | POLLOUT, 0};
    poll(&both, 1, 1000);
    if (both.revents & POLLIN) take();
    if (both.revents & POLLOUT) {
      const ssize_t written =
          write(child.master, keys.data(), std::min<std::size_t>(keys.size(), 512));
      if (written > 0) keys.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    pollfd input{child.master, POLLIN, 0};
    if (poll(&input, 1, kQuietMilliseconds) > 0 && take()) continue;
    if (emulated.differenceFrom(last).empty()) break;
  }
  const std::string difference = emulated.differenceFrom(last);
  if (!difference.empty()) {
    std::printf("- **the paste does not end on the model's screen** (%s)\n", difference.c_str());
    alike = false;
  }
  return bytes;
}

// The processor time of the floor program up to its first screen, the median of a few starts.
double floorStartMicroseconds(const Options& options) {
  std::vector<long long> times;
  for (int run = 0; run < 11; ++run) {
    const Child child = startInTerminal(options.floor, options.term);
    readUntilQuiet(child.master);
    times.push_back(processorNanoseconds(child.pid));
    stop(child);
  }
  std::sort(times.begin(), times.end());
  return static_cast<double>(times[times.size() / 2]) / 1e3;
}

bool measurePaste(const Options& options) {
  std::string keys;
  for (int command = 0; command < options.pastedCommands; ++command) keys += kTurn;
  const std::vector<TextScreen> screens = headlessScreens("  " + keys);
  const Child child = startInTerminal(options.binary, options.term);
  EmulatedTerminal emulated{kScreenRows, kScreenColumns};
  emulated.feed(readUntilQuiet(child.master));
  for (int key = 0; key < 2; ++key) {
    sendKeys(child.master, " ");
    emulated.feed(readUntilQuiet(child.master));
  }
  bool alike = true;
  const long long before = processorNanoseconds(child.pid);
  const std::size_t bytes = paste(child, keys, emulated, screens.back(), alike);
  const long long used = processorNanoseconds(child.pid) - before;
  stop(child);
  const double perCommand = static_cast<double>(used) / 1e3 / options.pastedCommands;
  std::printf("\n| a paste of %d one-degree turns | per command |\n|---|---:|\n",
              options.pastedCommands);
  std::printf("| processor time | %.1f us |\n", perCommand);
  std::printf("| bytes written | %.1f |\n", static_cast<double>(bytes) / options.pastedCommands);
  std::printf("\n- the floor program's start, processor time (median of 11): %.0f us\n",
              floorStartMicroseconds(options));
  return alike;
}

Options readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--quick") {
      options.pastedCommands = 200;
    } else if (argument == "--term" && i + 1 < argc) {
      options.term = argv[++i];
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
  if (!noctilumen::bench::setUpTerminalType(options.term)) {
    std::fprintf(stderr, "the terminal type %s is not known\n", options.term);
    return 1;
  }
  bool alike = noctilumen::bench::measureSteps(options);
  alike = noctilumen::bench::measurePaste(options) && alike;
  return alike ? 0 : 1;
}
