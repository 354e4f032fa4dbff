// Start-up beside the floor of its kind: the floor program and each given program started many
// times in turn in an 80 by 25 pseudo-terminal; for each, the time from its exec to its first
// wait for a key, and its peak memory. Prints a Markdown table of medians and of their ratios to
// the floor's.
// Usage: start_bench [--runs N] [PROGRAM...]   (the build's noctilumen when none is given)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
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
  long peakKb = 0;
};

struct Program {
  explicit Program(std::string programPath) : path(std::move(programPath)) {}
  std::string path;
  std::string firstScreen;  // every byte up to the first wait, from a first, untimed run
  std::vector<double> firstWaitMs;
  std::vector<long> peakKb;
  int strayRuns = 0;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process sits in one of the waiting calls (a read of the terminal, standard input):
// /proc/<pid>/syscall names the call a blocked process is in, with its arguments, and says
// "running" otherwise.
bool waitingForKey(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/syscall"};
  long call = -1;
  unsigned long firstArgument = 0;
  if (!(file >> call >> std::hex >> firstArgument)) return false;
  if (call == SYS_read) return firstArgument == STDIN_FILENO;
  return std::find(kWaitingCalls.begin(), kWaitingCalls.end(), call) != kWaitingCalls.end();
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

[[noreturn]] void execInTerminal(const std::string& path, int execNotice) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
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
Child startInTerminal(const std::string& path) {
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
    execInTerminal(path, notice[1]);
  }
  close(notice[1]);
  char failed = 0;
  ssize_t got;
  while ((got = read(notice[0], &failed, 1)) < 0 && (errno == EAGAIN || errno == EINTR)) {
  }
  child.exec = Clock::now();
  close(notice[0]);
  if (got != 0) {
    std::fprintf(stderr, "cannot run %s\n", path.c_str());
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
    if (millisecondsBetween(child.exec, now) > kGiveUpMilliseconds) return std::nullopt;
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

// A first, untimed start keeps the bytes of the first screen, until the terminal is quiet.
void takeFirstScreen(Program& program) {
  const Child child = startInTerminal(program.path);
  program.firstScreen = readUntilQuiet(child.master);
  endProgram(child);
  if (program.firstScreen.empty()) {
    std::fprintf(stderr, "%s wrote nothing to the terminal\n", program.path.c_str());
    std::exit(1);
  }
}

// One timed start: from the exec to the first wait, its first screen written.
Run runOnce(const Program& program) {
  const Child child = startInTerminal(program.path);
  std::string screen;
  const std::optional<Clock::time_point> waiting =
      spinUntilWaiting(child, program.firstScreen.size(), screen);
  Run run;
  run.waited = waiting.has_value();
  if (waiting) run.firstWaitMs = millisecondsBetween(child.exec, *waiting);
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
  const double floorPeak = static_cast<double>(percentile(floor.peakKb, 50));
  std::printf("%d runs of each, interleaved; TERM=xterm-256color, LC_ALL=C.UTF-8, 80x25\n\n", runs);
  std::printf(
      "| program | exec to first wait, median | 10%%-90%% | ratio | peak memory | ratio | "
      "first screen |\n|---|---:|---:|---:|---:|---:|---:|\n");
  for (const Program& program : programs) {
    const double time = percentile(program.firstWaitMs, 50);
    const long peak = percentile(program.peakKb, 50);
    std::printf("| %s | %.2f ms | %.2f-%.2f ms | %.2f | %ld kB | %.2f | %zu bytes |\n",
                program.path.c_str(), time, percentile(program.firstWaitMs, 10),
                percentile(program.firstWaitMs, 90), time / floorTime, peak,
                static_cast<double>(peak) / floorPeak, program.firstScreen.size());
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
  return noctilumen::report(programs, runs) ? 0 : 1;
}
