// Start-up beside the floor of its kind and beside its limits: the floor program, each given
// program, the limit (a program that writes Noctilumen's exact first screen in one write and
// waits) and `less` on a 25-line file, started many times in turn in an 80 by 25
// pseudo-terminal; for each, the time and the processor time from its exec to its first wait for
// a key, and its peak memory. Then, where valgrind is installed, the instructions of each from
// its exec to its first wait (callgrind, dumped at the wait), and those of one typed character
// echoed at the menu's question beside the limit's (a program that echoes each key). Prints
// Markdown tables of medians and of their ratios to the floor's.
// Usage: start_bench [--runs N] [PROGRAM...]   (the build's noctilumen when none is given)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace noctilumen {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpRuns = 3;
constexpr int kQuietMilliseconds = 300;
constexpr int kGiveUpMilliseconds = 5000;
constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;

// The system calls besides read in which a program of this kind waits for a key.
constexpr std::array<long, 4> kWaitingCalls = {SYS_poll, SYS_ppoll, SYS_select, SYS_pselect6};

struct Run {
  bool waited = false;      // was seen waiting for a key before the time ran out
  bool sameScreen = false;  // wrote exactly the first screen it wrote in the first run
  double firstWaitMs = 0;
  double processorMs = 0;  // of the process, up to its first wait
  long peakKb = 0;
};

struct Program {
  explicit Program(std::string programPath, std::vector<std::string> programArguments = {})
      : path(std::move(programPath)), arguments(std::move(programArguments)) {}
  std::string path;
  std::vector<std::string> arguments;
  std::string firstScreen;  // every byte up to the first wait, from a first, untimed run
  std::vector<double> firstWaitMs;
  std::vector<double> processorMs;
  std::vector<long> peakKb;
  int strayRuns = 0;
  long long instructions = -1;  // from exec to the first wait, where valgrind measured them
};

// Under valgrind a start takes a hundred times as long.
int giveUpMilliseconds = kGiveUpMilliseconds;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Whether a file descriptor of the process is a terminal (less reads its keys from /dev/tty).
bool isTerminal(pid_t pid, unsigned long descriptor) {
  struct stat status {};
  const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor);
  return stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The process sits in one of the waiting calls (a read of the terminal, standard input):
// /proc/<pid>/syscall names the call a blocked process is in, with its arguments, and says
// "running" otherwise.
bool waitingForKey(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/syscall"};
  long call = -1;
  unsigned long firstArgument = 0;
  if (!(file >> call >> std::hex >> firstArgument)) return false;
  if (call == SYS_read) return firstArgument == STDIN_FILENO || isTerminal(pid, firstArgument);
  return std::find(kWaitingCalls.begin(), kWaitingCalls.end(), call) != kWaitingCalls.end();
}

// The processor time the process has used so far, in milliseconds.
double processorMilliseconds(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/schedstat"};
  long long nanoseconds = 0;
  file >> nanoseconds;
  return static_cast<double>(nanoseconds) / 1e6;
}

// Every byte the terminal has for us now, without waiting.
void readWaiting(int master, std::string& bytes) {
  char buffer[4096];
  ssize_t got;
  while ((got = read(master, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Reads until the terminal has been quiet for a while.
std::string readUntilQuiet(int master) {
  std::string bytes;
  pollfd input{master, POLLIN, 0};
  while (poll(&input, 1, kQuietMilliseconds) > 0) {
    const std::size_t before = bytes.size();
    readWaiting(master, bytes);
    if (bytes.size() == before) break;  // closed
  }
  return bytes;
}

void drain(int master) {
  pollfd input{master, POLLIN, 0};
  std::string bytes;
  while (poll(&input, 1, kGiveUpMilliseconds) > 0) {
    const std::size_t before = bytes.size();
    readWaiting(master, bytes);
    if (bytes.size() == before) return;  // the program has closed its side
  }
}

[[noreturn]] void execInTerminal(const std::vector<std::string>& command, int execNotice) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LESS");
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  const char failed = 1;
  if (write(execNotice, &failed, 1) < 0) _exit(126);
  _exit(127);
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  Clock::time_point exec;
};

// Starts the program in a new pseudo-terminal and returns once its exec has succeeded: the
// close-on-exec pipe closes at that moment. The pipe is polled without sleeping, so the moment
// is not late by a wake-up.
Child startInTerminal(const std::vector<std::string>& command) {
  std::array<int, 2> notice{};
  if (pipe2(notice.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("pipe2");
    std::exit(1);
  }
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (child.pid == 0) {
    close(notice[0]);
    execInTerminal(command, notice[1]);
  }
  close(notice[1]);
  char failed = 0;
  ssize_t got;
  while ((got = read(notice[0], &failed, 1)) < 0 && (errno == EAGAIN || errno == EINTR)) {
  }
  child.exec = Clock::now();
  close(notice[0]);
  if (got != 0) {
    std::fprintf(stderr, "cannot run %s\n", command.front().c_str());
    std::exit(1);
  }
  fcntl(child.master, F_SETFL, fcntl(child.master, F_GETFL) | O_NONBLOCK);
  return child;
}

// Reads the terminal without sleeping until `count` bytes have come and the program is
// blocked waiting for a key; returns the moment it was first seen so, or nothing when the
// time runs out.
std::optional<Clock::time_point> spinUntilWaiting(const Child& child, std::size_t count,
                                                  std::string& bytes) {
  for (;;) {
    readWaiting(child.master, bytes);
    const Clock::time_point now = Clock::now();
    if (bytes.size() >= count && waitingForKey(child.pid)) return now;
    if (millisecondsBetween(child.exec, now) > giveUpMilliseconds) return std::nullopt;
  }
}

// Ends the program with SIGTERM; returns its peak memory, from wait4.
long endProgram(const Child& child) {
  kill(child.pid, SIGTERM);
  drain(child.master);
  close(child.master);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

std::vector<std::string> commandOf(const Program& program) {
  std::vector<std::string> command{program.path};
  command.insert(command.end(), program.arguments.begin(), program.arguments.end());
  return command;
}

// A first, untimed start keeps the bytes of the first screen, until the terminal is quiet.
void takeFirstScreen(Program& program) {
  const Child child = startInTerminal(commandOf(program));
  program.firstScreen = readUntilQuiet(child.master);
  endProgram(child);
  if (program.firstScreen.empty()) {
    std::fprintf(stderr, "%s wrote nothing to the terminal\n", program.path.c_str());
    std::exit(1);
  }
}

// One timed start: from the exec to the first wait, its first screen written.
Run runOnce(const Program& program) {
  const Child child = startInTerminal(commandOf(program));
  std::string screen;
  const std::optional<Clock::time_point> waiting =
      spinUntilWaiting(child, program.firstScreen.size(), screen);
  Run run;
  run.waited = waiting.has_value();
  if (waiting) run.firstWaitMs = millisecondsBetween(child.exec, *waiting);
  run.processorMs = processorMilliseconds(child.pid);
  run.sameScreen = screen == program.firstScreen;
  run.peakKb = endProgram(child);
  return run;
}

void record(Program& program, const Run& run) {
  if (!run.waited || !run.sameScreen) {
    ++program.strayRuns;
    return;
  }
  program.firstWaitMs.push_back(run.firstWaitMs);
  program.processorMs.push_back(run.processorMs);
  program.peakKb.push_back(run.peakKb);
}

template <typename T>
T percentile(std::vector<T> values, int percent) {
  if (values.empty()) return T{};
  const std::size_t index = (values.size() - 1) * static_cast<std::size_t>(percent) / 100;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return values[index];
}

// Prints the table; false when some run did not show the first screen and wait.
bool report(const std::vector<Program>& programs, int runs) {
  const Program& floor = programs.front();
  const double floorTime = percentile(floor.firstWaitMs, 50);
  const double floorProcessor = percentile(floor.processorMs, 50);
  const double floorPeak = static_cast<double>(percentile(floor.peakKb, 50));
  std::printf("%d runs of each, interleaved; TERM=xterm-256color, LC_ALL=C.UTF-8, 80x25\n\n", runs);
  std::printf(
      "| program | exec to first wait, median | 10%%-90%% | ratio | processor time | ratio | "
      "peak memory | ratio | first screen |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Program& program : programs) {
    const double time = percentile(program.firstWaitMs, 50);
    const double processor = percentile(program.processorMs, 50);
    const long peak = percentile(program.peakKb, 50);
    std::printf(
        "| %s | %.2f ms | %.2f-%.2f ms | %.2f | %.2f ms | %.2f | %ld kB | %.2f | %zu bytes |\n",
        program.path.c_str(), time, percentile(program.firstWaitMs, 10),
        percentile(program.firstWaitMs, 90), time / floorTime, processor,
        processor / floorProcessor, peak, static_cast<double>(peak) / floorPeak,
        program.firstScreen.size());
  }
  bool allWaited = true;
  for (const Program& program : programs) {
    if (program.strayRuns == 0) continue;
    std::printf("\n%s: %d runs wrote another first screen or did not wait, and were left out\n",
                program.path.c_str(), program.strayRuns);
    allWaited = false;
  }
  return allWaited;
}

constexpr const char* kValgrind = "/usr/bin/valgrind";

// The instructions in a callgrind dump.
long long instructionsIn(const std::string& path) {
  std::ifstream file{path};
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("summary:")) return std::atoll(line.c_str() + 8);
  }
  return -1;
}

// Waits until the program has written more than `bytes` holds and waits for a key again.
bool answered(const Child& child, std::string& bytes) {
  return spinUntilWaiting(child, bytes.size() + 1, bytes).has_value();
}

// The program under callgrind: the instructions from its exec to its first wait, then those of
// each group of keys, typed one at a time, each answered before the next (dumped at each wait).
std::vector<long long> instructionsUnderCallgrind(const Program& program,
                                                  const std::vector<std::string>& groups) {
  const std::string prefix = "/tmp/start_bench_callgrind." + std::to_string(getpid());
  std::vector<std::string> command = {kValgrind, "--tool=callgrind",
                                      "--callgrind-out-file=" + prefix + ".%p"};
  const std::vector<std::string> own = commandOf(program);
  command.insert(command.end(), own.begin(), own.end());
  giveUpMilliseconds = 100 * kGiveUpMilliseconds;
  const Child child = startInTerminal(command);
  std::vector<long long> counts;
  std::string bytes;
  bool waited = spinUntilWaiting(child, program.firstScreen.size(), bytes).has_value();
  for (std::size_t group = 0; waited && group <= groups.size(); ++group) {
    if (group > 0) {
      for (const char key : groups[group - 1]) {
        waited = write(child.master, &key, 1) == 1 && answered(child, bytes) && waited;
      }
    }
    const std::string dump =
        "callgrind_control -d " + std::to_string(child.pid) + " >/dev/null 2>&1";
    if (!waited || std::system(dump.c_str()) != 0) break;
    const std::string file =
        prefix + "." + std::to_string(child.pid) + "." + std::to_string(counts.size() + 1);
    counts.push_back(instructionsIn(file));
    std::remove(file.c_str());
  }
  endProgram(child);
  std::remove((prefix + "." + std::to_string(child.pid)).c_str());
  giveUpMilliseconds = kGiveUpMilliseconds;
  return counts;
}

constexpr const char* kTypedKeys = "1234567890";  // at the menu's question, each echoed

// The instructions of each program to its first wait, and of a typed character in each given
// program (programs[1] to programs[given - 1]) beside the echo program's; false where a count
// could not be taken.
bool reportInstructions(std::vector<Program>& programs, std::size_t given, const Program& echo) {
  if (access(kValgrind, X_OK) != 0) {
    std::printf("\nvalgrind is not installed: no instruction counts\n");
    return true;
  }
  bool counted = true;
  std::printf("\n| program | instructions, exec to first wait (callgrind) |\n|---|---:|\n");
  for (Program& program : programs) {
    const std::vector<long long> counts = instructionsUnderCallgrind(program, {});
    program.instructions = counts.empty() ? -1 : counts.front();
    counted = counted && program.instructions > 0;
    std::printf("| %s | %lld |\n", program.path.c_str(), program.instructions);
  }
  const auto typed = static_cast<long long>(std::strlen(kTypedKeys));
  std::printf("\n| one typed character echoed (mean of %lld) | instructions |\n|---|---:|\n",
              typed);
  for (std::size_t i = 1; i < given; ++i) {
    // Title, introduction, first view, menu: then the typed characters.
    const std::vector<long long> counts =
        instructionsUnderCallgrind(programs[i], {"   ", kTypedKeys});
    counted = counted && counts.size() == 3;
    if (counts.size() == 3) {
      std::printf("| %s, at the menu's question | %lld |\n", programs[i].path.c_str(),
                  counts[2] / typed);
    }
  }
  const std::vector<long long> limit = instructionsUnderCallgrind(echo, {kTypedKeys});
  counted = counted && limit.size() == 2;
  if (limit.size() == 2)
    std::printf("| %s (the limit) | %lld |\n", echo.path.c_str(), limit[1] / typed);
  return counted;
}

// A file of 25 numbered lines for less.
std::string twentyFiveLines() {
  const std::string path = "/tmp/start_bench_lines." + std::to_string(getpid());
  std::ofstream file{path};
  for (int line = 1; line <= 25; ++line) file << "line " << line << "\n";
  return path;
}

}  // namespace
}  // namespace noctilumen

int main(int argc, char** argv) {
  using noctilumen::Program;
  int runs = 200;
  std::vector<Program> programs = {Program{NOCTILUMEN_FLOOR}};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      programs.push_back(Program{argv[i]});
    }
  }
  if (programs.size() == 1) programs.push_back(Program{NOCTILUMEN_BINARY});
  const std::size_t given = programs.size();
  noctilumen::takeFirstScreen(programs[1]);
  programs.push_back(Program{NOCTILUMEN_LIMIT_FIRST_SCREEN, {programs[1].firstScreen}});
  const std::string lines = noctilumen::twentyFiveLines();
  if (access("/usr/bin/less", X_OK) == 0) programs.push_back(Program{"/usr/bin/less", {lines}});

  for (Program& program : programs) {
    noctilumen::takeFirstScreen(program);
    for (int i = 0; i < noctilumen::kWarmUpRuns; ++i) noctilumen::runOnce(program);
  }
  // In turn, every other round backwards, so that neither order nor drift favours one.
  for (int round = 0; round < runs; ++round) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      Program& program = programs[round % 2 == 0 ? i : programs.size() - 1 - i];
      noctilumen::record(program, noctilumen::runOnce(program));
    }
  }
  bool fine = noctilumen::report(programs, runs);
  Program echo{NOCTILUMEN_LIMIT_ECHO};
  fine = noctilumen::reportInstructions(programs, given, echo) && fine;
  std::remove(lines.c_str());
  return fine ? 0 : 1;
}
