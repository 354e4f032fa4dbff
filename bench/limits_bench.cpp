// Each cost of the program beside the least any program could pay for it, in one run: the
// start to the first wait (instructions and processor time, beside the limit program that writes
// the same first screen in one write, and beside less on a 25-line file), an echoed key (beside
// a program that only echoes), a pasted one-degree turn (beside a program that only reads the
// keys and writes the last screen), the title's bytes (beside the least any painter could write),
// and --keys --every (beside cat of the same text). Prints a Markdown table.
// Usage: limits_bench [--runs N] [--paste N] [--static BINARY] [BINARY]
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/least_paint.h"
#include "bench/limits/callgrind_run.h"
#include "bench/limits/pty_program.h"
#include "console/headless_face.h"
#include "shell/main_cycle.h"

namespace noctilumen::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kLess = "/usr/bin/less";
constexpr auto kGiveUp = std::chrono::seconds(120);
// From the first view: the menu, "8" and Enter (turn left), "1" and Enter, and the prompt.
constexpr std::string_view kTurnCycle = " 8\r1\r";
constexpr std::string_view kToFirstView = "  ";
constexpr int kPasteRounds = 7;

struct Options {
  int runs = 100;
  int pasted = 2000;
  const char* binary = NOCTILUMEN_BINARY;
  const char* staticBinary = nullptr;
};

std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

struct Figure {
  std::string what;
  std::string program;
  std::string limit;
  double ratio;  // not a number where either side could not be measured
};

double ratioOf(double own, double limit) {
  return own >= 0 && limit > 0 ? own / limit : std::nan("");
}

std::string format(const char* pattern, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), pattern, value);
  return text.data();
}

std::string instructionsText(double instructions) {
  if (instructions >= 1e6) return format("%.2f M", instructions / 1e6);
  if (instructions >= 1e3) return format("%.1f k", instructions / 1e3);
  return format("%.1f", instructions);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// `keys` typed at once, to the wait once they have all been read.
bool typeAndSettle(PtyProgram& run, std::string_view keys) {
  run.markKeys();
  run.type(keys);
  return run.settle(true, static_cast<long long>(keys.size()));
}

// From the start to the wait after `before`, typed at once. A limit program is given no keys
// before: it writes nothing until its keys come, and the noctilumen run always has some.
bool reach(PtyProgram& run, std::string_view before) {
  if (!run.settle(!before.empty())) return false;
  return before.empty() || typeAndSettle(run, before);
}

// `pasted` turns typed at once, to the wait after the last.
bool pasteTurns(PtyProgram& run, int pasted) {
  return typeAndSettle(run, repeated(kTurnCycle, pasted));
}

// The program's first screen and the bytes of the paste's last paint, from a run of its own.
struct Screens {
  std::string first;
  std::string last;
  bool lineFeedMovesDown = false;  // in the terminal's modes as the program set them
};

Screens screensOf(const Options& options) {
  PtyProgram program{{options.binary}};
  Screens screens;
  program.settle(true);
  screens.first = program.takeOutput();
  termios modes{};
  tcgetattr(program.master(), &modes);
  screens.lineFeedMovesDown = (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
  typeAndSettle(program, kToFirstView);
  program.takeOutput();
  pasteTurns(program, options.pasted);
  screens.last = program.takeOutput();
  return screens;
}

struct Programs {
  std::vector<std::string> noctilumen;
  std::vector<std::string> firstScreen;
  std::vector<std::string> less;
};

// Processor time from the exec to the first wait, in milliseconds: none if no wait was seen.
std::vector<double> startTimes(const std::vector<std::string>& program) {
  PtyProgram run{program};
  if (!run.settle(true)) return {};
  return {static_cast<double>(processorNanoseconds(run.pid())) / 1e6};
}

// `runs` rounds of one start of each, every other round in the reverse order.
void measureStart(const Options& options, const Programs& programs, std::vector<Figure>& figures) {
  std::array<const std::vector<std::string>*, 3> order{&programs.noctilumen, &programs.firstScreen,
                                                       &programs.less};
  std::array<std::vector<double>, 3> times;
  for (int round = 0; round < options.runs; ++round) {
    for (int i = 0; i < 3; ++i) {
      const int which = round % 2 == 0 ? i : 2 - i;
      for (double t : startTimes(*order[which])) times[which].push_back(t);
    }
  }
  const double own = median(times[0]);
  const double limit = median(times[1]);
  const double less = median(times[2]);
  figures.push_back({"processor time from exec to the first wait (median of " +
                         std::to_string(options.runs) + ")",
                     format("%.2f ms", own),
                     format("%.2f ms", limit) + "; less " + format("%.2f ms", less),
                     ratioOf(own, limit)});
}

long long startInstructions(const std::vector<std::string>& program) {
  CallgrindRun run{program};
  if (!run.session().settle(true)) return -1;
  return run.dump();
}

void measureStartInstructions(const Programs& programs, std::vector<Figure>& figures) {
  const long long own = startInstructions(programs.noctilumen);
  const long long limit = startInstructions(programs.firstScreen);
  const long long less = startInstructions(programs.less);
  figures.push_back({"instructions from exec to the first wait", instructionsText(own),
                     instructionsText(limit) + "; less " + instructionsText(less) + " (" +
                         format("%.2fx", static_cast<double>(own) / static_cast<double>(less)) +
                         " less)",
                     ratioOf(static_cast<double>(own), static_cast<double>(limit))});
}

// The instructions of typing `key` once `before` has been typed, the echo seen.
long long echoInstructions(const std::vector<std::string>& program, std::string_view before,
                           std::string_view key) {
  CallgrindRun run{program};
  if (!reach(run.session(), before)) return -1;
  run.dump();
  if (!typeAndSettle(run.session(), key)) return -1;
  return run.dump();
}

void measureEcho(const Options& options, std::vector<Figure>& figures) {
  // The menu's question after the first view: "8" is echoed in its line.
  const std::string toMenu = std::string{kToFirstView} + " ";
  const long long own = echoInstructions({options.binary}, toMenu, "8");
  const long long limit = echoInstructions({NOCTILUMEN_ECHO_LIMIT}, "", "8");
  figures.push_back({"instructions of one echoed key (\"8\" at the menu)", instructionsText(own),
                     instructionsText(limit) + " (echo program)",
                     ratioOf(static_cast<double>(own), static_cast<double>(limit))});
}

// The processor time of a paste of `pasted` turns after `before`, per turn, in microseconds.
double pastedTime(const std::vector<std::string>& program, std::string_view before, int pasted) {
  PtyProgram run{program};
  if (!reach(run, before)) return -1;
  const long long start = processorNanoseconds(run.pid());
  if (!pasteTurns(run, pasted)) return -1;
  return static_cast<double>(processorNanoseconds(run.pid()) - start) / 1e3 / pasted;
}

double pastedInstructions(const std::vector<std::string>& program, std::string_view before,
                          int pasted) {
  CallgrindRun run{program};
  if (!reach(run.session(), before)) return -1;
  run.dump();
  if (!pasteTurns(run.session(), pasted)) return -1;
  return static_cast<double>(run.dump()) / pasted;
}

using ProgramFor = std::function<std::vector<std::string>(int pasted)>;

// The system calls of a whole run under strace -c, from its start to its end by SIGTERM.
long long systemCalls(const ProgramFor& program, std::string_view before, int pasted) {
  const std::string file = "/tmp/limits_bench." + std::to_string(getpid()) + ".strace";
  std::remove(file.c_str());
  {
    PtyProgram run{joined({"/usr/bin/strace", "-D", "-c", "-o", file}, program(pasted))};
    if (!reach(run, before) || (pasted > 0 && !pasteTurns(run, pasted))) return -1;
  }
  // The tracer writes its summary once the traced process has ended.
  const auto end = Clock::now() + kGiveUp;
  while (Clock::now() < end) {
    std::ifstream in{file};
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words{line};
      std::vector<std::string> fields;
      for (std::string word; words >> word;) fields.push_back(word);
      if (fields.size() >= 5 && fields.back() == "total") {
        std::remove(file.c_str());
        return std::atoll(fields[3].c_str());
      }
    }
    poll(nullptr, 0, 10);
  }
  return -1;
}

double pastedSystemCalls(const ProgramFor& program, std::string_view before, int pasted) {
  const long long with = systemCalls(program, before, pasted);
  const long long without = systemCalls(program, before, 0);
  if (with < 0 || without < 0) return -1;
  return static_cast<double>(with - without) / pasted;
}

void measurePaste(const Options& options, const Screens& screens, std::vector<Figure>& figures) {
  const int n = options.pasted;
  const std::vector<std::string> own{options.binary};
  const ProgramFor limitFor = [&screens](int pasted) {
    return std::vector<std::string>{NOCTILUMEN_LAST_LIMIT, screens.last,
                                    std::to_string(kTurnCycle.size() * pasted)};
  };
  const std::vector<std::string> limit = limitFor(n);
  // The times of the program, the limit and the static build, interleaved as the starts are.
  std::vector<std::vector<std::string>> timed{own, limit};
  if (options.staticBinary != nullptr) timed.push_back({options.staticBinary});
  std::vector<std::vector<double>> times(timed.size());
  for (int round = 0; round < kPasteRounds; ++round) {
    for (std::size_t i = 0; i < timed.size(); ++i) {
      const std::size_t which = round % 2 == 0 ? i : timed.size() - 1 - i;
      const bool isLimit = which == 1;
      times[which].push_back(pastedTime(timed[which], isLimit ? "" : kToFirstView, n));
    }
  }
  const double ownTime = median(times[0]);
  const double limitTime = median(times[1]);
  figures.push_back({"processor time of one pasted 1-degree turn (" + std::to_string(n) +
                         " pasted, median of " + std::to_string(kPasteRounds) + ")",
                     format("%.2f us", ownTime), format("%.3f us", limitTime),
                     ratioOf(ownTime, limitTime)});
  if (options.staticBinary != nullptr) {
    const double staticTime = median(times[2]);
    figures.push_back({"the static build, one pasted 1-degree turn", format("%.2f us", staticTime),
                       format("%.2f us (the default build)", ownTime),
                       ratioOf(staticTime, ownTime)});
  }
  const double ownCalls = pastedSystemCalls([&own](int) { return own; }, kToFirstView, n);
  const double limitCalls = pastedSystemCalls(limitFor, "", n);
  figures.push_back({"system calls of one pasted 1-degree turn (strace -c)",
                     format("%.2f", ownCalls), format("%.3f", limitCalls),
                     ratioOf(ownCalls, limitCalls)});
  const double ownInstructions = pastedInstructions(own, kToFirstView, n);
  const double limitInstructions = pastedInstructions(limit, "", n);
  figures.push_back({"instructions of one pasted 1-degree turn", instructionsText(ownInstructions),
                     instructionsText(limitInstructions),
                     ratioOf(ownInstructions, limitInstructions)});
}

// The title as the model holds it: the screen of the program's first wait.
TextScreen titleScreen() {
  TextScreen title;
  HeadlessFace face{""};
  bool seen = false;
  face.onWait = [&](const TextScreen& screen) {
    if (!std::exchange(seen, true)) title = screen;
  };
  try {
    runProgram(face);
  } catch (const InputEnded&) {
  }
  return title;
}

void measureTitle(const Screens& screens, std::vector<Figure>& figures) {
  int least = -1;
  if (setUpTerminalType(kLimitsTerm)) {
    const StringCosts costs = readStringCosts(screens.lineFeedMovesDown);
    least = leastRepaint(costs, TerminalState{}, shownOf(titleScreen())).bytes + costs.smcup;
  }
  figures.push_back({"the title's bytes, xterm-256color, C.UTF-8",
                     std::to_string(screens.first.size()),
                     std::to_string(least) + " (the least, bench/least_paint.cpp)",
                     ratioOf(static_cast<double>(screens.first.size()), least)});
}

// Seconds from the start of `program` to the end of its output, read from a pipe; the output in
// `text` when asked.
double pipedSeconds(const std::vector<std::string>& program, std::string* text) {
  std::array<int, 2> pipeEnds{};
  if (pipe(pipeEnds.data()) != 0) return -1;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : program) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::array<char, 65536> buffer{};
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
    if (text != nullptr) text->append(buffer.data(), static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void measureBatch(const Options& options, std::vector<Figure>& figures) {
  constexpr int kCommands = 10000;
  constexpr int kRounds = 5;
  const std::string base = "/tmp/limits_bench." + std::to_string(getpid());
  const std::string keysFile = base + ".keys";
  const std::string screensFile = base + ".screens";
  std::ofstream{keysFile} << kToFirstView << repeated(kTurnCycle, kCommands) << " 14\r";
  std::string screens;
  pipedSeconds({options.binary, "--keys", keysFile, "--every"}, &screens);
  std::ofstream{screensFile} << screens;
  std::vector<double> own;
  std::vector<double> cat;
  for (int round = 0; round < kRounds; ++round) {
    own.push_back(pipedSeconds({options.binary, "--keys", keysFile, "--every"}, nullptr));
    cat.push_back(pipedSeconds({"/bin/cat", screensFile}, nullptr));
  }
  std::remove(keysFile.c_str());
  std::remove(screensFile.c_str());
  const auto count = static_cast<double>(std::count(screens.begin(), screens.end(), '\f'));
  const double ownRate = count / median(own);
  const double catRate = count / median(cat);
  figures.push_back({"--keys --every, 10,000 commands (" + format("%.0f", count) + " screens, " +
                         format("%.1f MB", static_cast<double>(screens.size()) / 1e6) + ")",
                     format("%.0f k screens/s", ownRate / 1e3),
                     format("%.0f k screens/s (cat of the same text)", catRate / 1e3),
                     ratioOf(catRate, ownRate)});
}

Options readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--paste" && i + 1 < argc) {
      options.pasted = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--static" && i + 1 < argc) {
      options.staticBinary = argv[++i];
    } else {
      options.binary = argv[i];
    }
  }
  return options;
}

// False when a figure could not be measured.
bool printFigures(const std::vector<Figure>& figures) {
  std::printf("| figure | Noctilumen | limit | ratio |\n|---|---:|---:|---:|\n");
  bool measured = true;
  for (const Figure& figure : figures) {
    const std::string ratio =
        std::isnan(figure.ratio) ? "not measured" : format("%.2f", figure.ratio);
    measured = measured && !std::isnan(figure.ratio);
    std::printf("| %s | %s | %s | %s |\n", figure.what.c_str(), figure.program.c_str(),
                figure.limit.c_str(), ratio.c_str());
  }
  return measured;
}

}  // namespace
}  // namespace noctilumen::bench

int main(int argc, char** argv) {
  using namespace noctilumen::bench;
  std::signal(SIGPIPE, SIG_IGN);
  const Options options = readOptions(argc, argv);
  const Screens screens = screensOf(options);
  const std::string lessFile = "/tmp/limits_bench." + std::to_string(getpid()) + ".less";
  {
    std::ofstream lines{lessFile};
    for (int line = 1; line <= 25; ++line) lines << "line " << line << '\n';
  }
  const Programs programs{
      {options.binary}, {NOCTILUMEN_FIRST_LIMIT, screens.first}, {kLess, lessFile}};
  std::vector<Figure> figures;
  measureStartInstructions(programs, figures);
  measureStart(options, programs, figures);
  measureEcho(options, figures);
  measurePaste(options, screens, figures);
  measureTitle(screens, figures);
  measureBatch(options, figures);
  std::remove(lessFile.c_str());
  return printFigures(figures) ? 0 : 1;
}
