// The real program in a pseudo-terminal of 80 by 25, driven key by key: the bytes it writes
// to the terminal for each step, beside the number of cells that the step changes (found by
// running the same keys on the headless console); the processor time it uses while it waits;
// the time to its first screen; and its peak memory. Prints a Markdown table.
// Usage: process_bench [--quick] [--term TERM] [--transcript PREFIX] [BINARY]
//   --quick       without the idle measurements (3 s each), for a short check
//   --term        the terminal type given to the program (xterm-256color when not given)
//   --transcript  every byte of each run written to PREFIX.<locale>, to compare builds byte for
//   byte
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/headless_face.h"
#include "shell/main_cycle.h"

namespace noctilumen {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuietMilliseconds = 150;
constexpr int kIdleSeconds = 3;

struct Step {
  std::string_view keys;  // one key
  std::string_view what;
};

// One key per step: each ends one wait of the program.
constexpr Step kSteps[] = {
    {" ", "title -> introduction"},
    {" ", "introduction -> first view"},
    {" ", "first view -> menu"},
    {"8", "menu: type 8"},
    {"\r", "menu -> question (turn left)"},
    {"1", "question: type 1"},
    {"0", "question: type 0"},
    {"\r", "question -> redrawn sky (turn 10 degrees)"},
    {" ", "sky -> menu"},
    {"4", "menu: type 4"},
    {"\r", "menu -> sky with common names"},
    {" ", "sky with names -> menu"},
    {"1", "menu: type 1"},
    {"4", "menu: type 4"},
    {"\r", "menu -> closing words (Quit)"},
};

// Keeps a copy of the screen at every wait and at the close.
class RecordingFace : public HeadlessFace {
 public:
  explicit RecordingFace(std::string_view keys) : HeadlessFace(keys) {
    onWait = [this](const TextScreen& screen) { screens.push_back(screen); };
  }
  void close(std::string_view lastWords) override {
    screens.push_back(shownScreen());
    HeadlessFace::close(lastWords);
  }
  std::vector<TextScreen> screens;
};

int changedCells(const TextScreen& before, const TextScreen& after) {
  int changed = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      changed += !(before.cell(row, column) == after.cell(row, column));
    }
  }
  return changed;
}

// The screens the steps lead to, the blank screen first.
std::vector<TextScreen> headlessScreens() {
  std::string script;
  for (const Step& step : kSteps) script += step.keys;
  RecordingFace face{script};
  runProgram(face);
  face.screens.insert(face.screens.begin(), TextScreen{});
  return face.screens;
}

struct Options {
  const char* binary = NOCTILUMEN_BINARY;
  const char* term = "xterm-256color";
  const char* transcript = nullptr;
  bool quick = false;
};

struct Child {
  pid_t pid = -1;
  int master = -1;
};

Child startInTerminal(const Options& options, const char* locale) {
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
    setenv("TERM", options.term, 1);
    setenv("LC_ALL", locale, 1);
    execl(options.binary, options.binary, static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  return child;
}

// Reads until the terminal has been quiet for a while (or is closed); returns the bytes.
std::string readUntilQuiet(int master) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd input{master, POLLIN, 0};
    if (poll(&input, 1, kQuietMilliseconds) <= 0) return bytes;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) return bytes;  // the program has ended and closed its side
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// Reads into `bytes` until `marker` has arrived; returns how long that took from `start`.
double millisecondsUntil(int master, std::string_view marker, Clock::time_point start,
                         std::string& bytes) {
  char buffer[4096];
  while (bytes.find(marker) == std::string::npos) {
    pollfd input{master, POLLIN, 0};
    if (poll(&input, 1, 5000) <= 0) break;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User and system time of the process so far, in clock ticks.
long processorTicks(pid_t pid) {
  std::ifstream stat{"/proc/" + std::to_string(pid) + "/stat"};
  std::string text{std::istreambuf_iterator<char>(stat), {}};
  std::istringstream fields{text.substr(text.rfind(')') + 2)};
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

long idleTicks(pid_t pid) {
  const long before = processorTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  return processorTicks(pid) - before;
}

void sendKey(int master, std::string_view key) {
  if (write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
    std::perror("write");
  }
}

void writeTranscript(const Options& options, const char* locale, const std::string& bytes) {
  const std::string path = std::string{options.transcript} + "." + locale;
  std::ofstream file{path, std::ios::binary};
  file << bytes;
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

void measure(const Options& options, const char* locale, const std::vector<TextScreen>& screens) {
  std::printf("\n### %s, TERM=%s, LC_ALL=%s\n\n", options.binary, options.term, locale);
  const Clock::time_point start = Clock::now();
  const Child child = startInTerminal(options, locale);
  std::string transcript;
  const double firstScreen = millisecondsUntil(child.master, "continue", start, transcript);
  transcript += readUntilQuiet(child.master);
  std::size_t totalBytes = transcript.size();
  int totalCells = changedCells(screens[0], screens[1]);
  std::printf("| step | cells changed | bytes written |\n|---|---:|---:|\n");
  std::printf("| start -> title | %d | %zu |\n", totalCells, totalBytes);
  long idleAtPrompt = 0;
  long idleAtLine = 0;
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    if (!options.quick && i == 2) idleAtPrompt = idleTicks(child.pid);  // the first view's prompt
    if (!options.quick && i == 3) idleAtLine = idleTicks(child.pid);    // the menu's question
    sendKey(child.master, kSteps[i].keys);
    const std::string bytes = readUntilQuiet(child.master);
    const int cells = changedCells(screens[i + 1], screens[i + 2]);
    transcript += bytes;
    totalBytes += bytes.size();
    totalCells += cells;
    std::printf("| %s | %d | %zu |\n", std::string{kSteps[i].what}.c_str(), cells, bytes.size());
  }
  std::printf("| all steps | %d | %zu |\n\n", totalCells, totalBytes);
  if (options.transcript != nullptr) writeTranscript(options, locale, transcript);

  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  close(child.master);
  std::printf("- time to the first screen: %.1f ms\n", firstScreen);
  if (!options.quick) {
    std::printf(
        "- processor time while waiting %d s at a prompt: %ld ticks; at a line: %ld ticks\n",
        kIdleSeconds, idleAtPrompt, idleAtLine);
  }
  std::printf("- peak memory (maxrss): %ld KiB\n", usage.ru_maxrss);
  std::printf("- processor time of the whole run: %.1f ms user, %.1f ms system\n",
              usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3,
              usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3);
  std::printf("- exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

Options readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--quick") {
      options.quick = true;
    } else if (argument == "--term" && i + 1 < argc) {
      options.term = argv[++i];
    } else if (argument == "--transcript" && i + 1 < argc) {
      options.transcript = argv[++i];
    } else {
      options.binary = argv[i];
    }
  }
  return options;
}

}  // namespace
}  // namespace noctilumen

int main(int argc, char** argv) {
  const noctilumen::Options options = noctilumen::readOptions(argc, argv);
  const std::vector<noctilumen::TextScreen> screens = noctilumen::headlessScreens();
  if (screens.size() != std::size(noctilumen::kSteps) + 2) {
    std::fprintf(stderr, "the steps no longer match the program's waits\n");
    return 1;
  }
  noctilumen::measure(options, "C.UTF-8", screens);
  noctilumen::measure(options, "C", screens);
  return 0;
}
