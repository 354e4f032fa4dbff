// Each cost of the program beside the least any program could pay for it, in one run: the
// start to the first wait (instructions and processor time, beside the limit program that writes
// the same first screen in one write, and beside less on a 25-line file), an echoed key (beside
// a program that only echoes), a pasted one-degree turn (beside a program that only reads the
// keys and writes the last screen), the title's bytes (beside the least any painter could write),
// and --keys --every (beside cat of the same text). Prints a Markdown table.
// Usage: limits_bench [--runs N] [--paste N] [--static BINARY] [BINARY]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/least_paint.h"
#include "console/headless_face.h"
#include "shell/main_cycle.h"

namespace noctilumen::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kTerm = "xterm-256color";
constexpr const char* kLess = "/usr/bin/less";
constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;
constexpr int kQuietMilliseconds = 30;
constexpr auto kGiveUp = std::chrono::seconds(120);
// From the first view: the menu, "8" and Enter (turn left), "1" and Enter, and the prompt.
constexpr std::string_view kTurnCycle = " 8\r1\r";
constexpr std::string_view kToFirstView = "  ";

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

// One field of a /proc file of the process: the first number after `key`, or the first number.
long long procNumber(pid_t pid, const char* file, const char* key = nullptr) {
  std::ifstream in{"/proc/" + std::to_string(pid) + "/" + file};
  std::string word;
  if (key != nullptr) {
    while (in >> word && word != key) {
    }
  }
  long long number = -1;
  in >> number;
  return number;
}

long long processorNanoseconds(pid_t pid) { return procNumber(pid, "schedstat"); }
// Every byte the process has read, its keys among them.
long long bytesRead(pid_t pid) { return procNumber(pid, "io", "rchar:"); }

bool isTerminal(pid_t pid, unsigned long fd) {
  std::array<char, 64> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), target.data(), target.size() - 1);
  const std::string_view name{target.data(), size > 0 ? static_cast<std::size_t>(size) : 0};
  return name.starts_with("/dev/pts/") || name == "/dev/tty";
}

// Blocked in a read of a terminal or in one of the calls that wait on one: /proc/<pid>/syscall
// names the call a blocked process is in, and says "running" otherwise.
bool waitingForKey(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/syscall"};
  long call = -1;
  unsigned long firstArgument = 0;
  if (!(file >> call >> std::hex >> firstArgument)) return false;
  if (call == SYS_read) return isTerminal(pid, firstArgument);
  return call == SYS_poll || call == SYS_ppoll || call == SYS_select || call == SYS_pselect6;
}

// A program in an 80 by 25 pseudo-terminal of its own, TERM=xterm-256color, LC_ALL=C.UTF-8.
class PtyProgram {
 public:
  explicit PtyProgram(const std::vector<std::string>& arguments) {
    winsize size{kRows, kColumns, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      setenv("TERM", kTerm, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("LESSHISTFILE", "-", 1);
      unsetenv("LESS");
      execv(argv[0], argv.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    kill(pid_, SIGTERM);
    const auto end = Clock::now() + kGiveUp;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < end) readSome(10);
    close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  // All the program has written so far that has not been taken.
  std::string takeOutput() { return std::exchange(output_, {}); }

  // Until the process waits for a key with `keysRead` of its input read (when not negative),
  // having written something (when `written`), and the terminal has been quiet since.
  bool settle(bool written, long long keysRead = -1) {
    const auto end = Clock::now() + kGiveUp;
    while (Clock::now() < end) {
      readSome(0);
      const bool read = keysRead < 0 || bytesRead(pid_) - rcharAtMark_ >= keysRead;
      if (read && (!written || !output_.empty()) && waitingForKey(pid_)) {
        while (readSome(kQuietMilliseconds)) {
        }
        if (waitingForKey(pid_)) return true;
      }
    }
    std::fprintf(stderr, "limits_bench: %d was not seen waiting for a key\n", pid_);
    return false;
  }
  // Counts the keys read from here on.
  void markKeys() { rcharAtMark_ = bytesRead(pid_); }
  // Typed at once; what the program writes meanwhile is read, so that neither side blocks.
  void type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t written = write(master_, keys.data(), keys.size());
      if (written > 0) keys.remove_prefix(static_cast<std::size_t>(written));
      if (written < 0 && errno != EAGAIN) return;
      readSome(written > 0 ? 0 : 1);
    }
  }

 private:
  bool readSome(int timeoutMilliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMilliseconds) <= 0) return false;
    std::array<char, 65536> buffer{};
    const ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got <= 0) return false;
    output_.append(buffer.data(), static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  long long rcharAtMark_ = 0;
  std::string output_;
};

std::vector<std::string> joined(std::vector<std::string> front, std::vector<std::string> back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// The instructions of each stretch between two waits, under callgrind: a dump at a wait
// closes a stretch (callgrind_control -d), and the count starts again from zero.
class Callgrind {
 public:
  explicit Callgrind(const std::vector<std::string>& program)
      : file_{"/tmp/limits_bench." + std::to_string(getpid()) + ".callgrind"},
        session_{std::in_place, joined({"/usr/bin/valgrind", "--tool=callgrind", "--dump-instr=no",
                                        "--callgrind-out-file=" + file_},
                                       program)} {}
  // The process ended first: it writes the last part as it ends.
  ~Callgrind() {
    session_.reset();
    std::remove(file_.c_str());
    for (int part = 1; part <= parts_; ++part)
      std::remove((file_ + "." + std::to_string(part)).c_str());
  }
  Callgrind(const Callgrind&) = delete;
  Callgrind& operator=(const Callgrind&) = delete;

  PtyProgram& session() { return *session_; }
  // The instructions since the last dump, the process waiting.
  long long dump() {
    const std::string command =
        "callgrind_control -d " + std::to_string(session_->pid()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    ++parts_;
    std::ifstream in{file_ + "." + std::to_string(parts_)};
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("summary: ")) return std::atoll(line.c_str() + 9);
    }
    return -1;
  }

 private:
  std::string file_;
  std::optional<PtyProgram> session_;
  int parts_ = 0;
};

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
  program.type(kToFirstView);
  program.settle(true, 0);
  program.takeOutput();
  program.markKeys();
  program.type(repeated(kTurnCycle, options.pasted));
  program.settle(true, static_cast<long long>(kTurnCycle.size()) * options.pasted);
  screens.last = program.takeOutput();
  return screens;
}

struct Programs {
  std::vector<std::string> noctilumen;
  std::vector<std::string> firstScreen;
  std::vector<std::string> less;
};

// Processor time from the exec to the first wait, `runs` rounds of one start of each, every
// other round in the reverse order.
std::vector<double> startTimes(const std::vector<std::string>& program) {
  PtyProgram run{program};
  if (!run.settle(true)) return {};
  return {static_cast<double>(processorNanoseconds(run.pid())) / 1e6};
}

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
  Callgrind run{program};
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
                           std::string_view key, bool startsWritten) {
  Callgrind run{program};
  PtyProgram& session = run.session();
  if (!session.settle(startsWritten)) return -1;
  for (char c : before) {
    session.markKeys();
    session.type(std::string_view{&c, 1});
    if (!session.settle(true, 1)) return -1;
  }
  run.dump();
  session.takeOutput();
  session.markKeys();
  session.type(key);
  if (!session.settle(true, static_cast<long long>(key.size()))) return -1;
  return run.dump();
}

void measureEcho(const Options& options, std::vector<Figure>& figures) {
  // The menu's question after the first view: "8" is echoed in its line.
  const std::string toMenu = std::string{kToFirstView} + " ";
  const long long own = echoInstructions({options.binary}, toMenu, "8", true);
  const long long limit = echoInstructions({NOCTILUMEN_ECHO_LIMIT}, "", "8", false);
  figures.push_back({"instructions of one echoed key (\"8\" at the menu)", instructionsText(own),
                     instructionsText(limit) + " (echo program)",
                     ratioOf(static_cast<double>(own), static_cast<double>(limit))});
}

// What a paste of `pasted` turns costs from the first view, per command, as `count` reads it
// from the settled process (before and after).
double pastedCost(const std::vector<std::string>& program, std::string_view before, int pasted,
                  const std::function<long long(PtyProgram&)>& count) {
  PtyProgram run{program};
  if (!run.settle(!before.empty())) return -1;
  if (!before.empty()) {
    run.markKeys();
    run.type(before);
    if (!run.settle(true, static_cast<long long>(before.size()))) return -1;
  }
  const long long start = count(run);
  run.markKeys();
  run.type(repeated(kTurnCycle, pasted));
  if (!run.settle(true, static_cast<long long>(kTurnCycle.size()) * pasted)) return -1;
  return static_cast<double>(count(run) - start) / pasted;
}

double pastedInstructions(const std::vector<std::string>& program, std::string_view before,
                          int pasted) {
  Callgrind run{program};
  PtyProgram& session = run.session();
  if (!session.settle(!before.empty())) return -1;
  if (!before.empty()) {
    session.markKeys();
    session.type(before);
    if (!session.settle(true, static_cast<long long>(before.size()))) return -1;
  }
  run.dump();
  session.markKeys();
  session.type(repeated(kTurnCycle, pasted));
  if (!session.settle(true, static_cast<long long>(kTurnCycle.size()) * pasted)) return -1;
  return static_cast<double>(run.dump()) / pasted;
}

using ProgramFor = std::function<std::vector<std::string>(int pasted)>;

// The system calls of a whole run under strace -c, from its start to its end by SIGTERM.
long long systemCalls(const ProgramFor& program, std::string_view before, int pasted) {
  const std::string file = "/tmp/limits_bench." + std::to_string(getpid()) + ".strace";
  std::remove(file.c_str());
  {
    PtyProgram run{joined({"/usr/bin/strace", "-D", "-c", "-o", file}, program(pasted))};
    if (!run.settle(!before.empty())) return -1;
    run.markKeys();
    run.type(before);
    run.type(repeated(kTurnCycle, pasted));
    const auto keys = static_cast<long long>(before.size() + kTurnCycle.size() * pasted);
    if (!run.settle(!before.empty() || pasted > 0, keys)) return -1;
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
  const auto cpu = [](PtyProgram& run) { return processorNanoseconds(run.pid()); };
  const double ownTime = pastedCost(own, kToFirstView, n, cpu) / 1e3;
  const double limitTime = pastedCost(limit, "", n, cpu) / 1e3;
  const std::string pastes = " (" + std::to_string(n) + " pasted)";
  figures.push_back({"processor time of one pasted 1-degree turn" + pastes,
                     format("%.2f us", ownTime), format("%.3f us", limitTime),
                     ratioOf(ownTime, limitTime)});
  if (options.staticBinary != nullptr) {
    const double staticTime = pastedCost({options.staticBinary}, kToFirstView, n, cpu) / 1e3;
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
  if (setUpTerminalType(kTerm)) {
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
