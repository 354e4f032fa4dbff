// The terminal face itself on a pseudo-terminal of the test's own, driven as the console and
// main drive it, each run in a child process whose end and output its parent reads: keys
// refused in a row ring the bell once; and from the hand-back on, the signals that end a run are
// held, so that the ending is decided once, after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_face.h"
#include "console/terminal/terminal_face.h"
#include "console/terminal/terminal_signals.h"
#include "console/text_screen.h"

namespace noctilumen {
namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

// How the child ended, as its parent saw it.
struct Ending {
  bool killed = false;
  int number = 0;  // the exit status, or the signal
  bool operator==(const Ending&) const = default;
};
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << (ending.killed ? "killed by signal " : "exited with status ") << ending.number;
}
Ending exited(int status) { return {false, status}; }
Ending killedBy(int signal) { return {true, signal}; }

struct ChildRun {
  Ending ending;
  std::string output;  // everything the child wrote to the terminal
};

// A pseudo-terminal in raw modes, 80 by 25, with no process on it until `run`.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios modes{};
    tcgetattr(slave_, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave_, TCSANOW, &modes);
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    ioctl(master_, TIOCSWINSZ, &size);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    close(slave_);
    close(master_);
  }

  // Types the bytes and waits until all of them can be read on the terminal's side.
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    typed_ += static_cast<int>(bytes.size());
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    int waiting = 0;
    while (ioctl(slave_, FIONREAD, &waiting) == 0 && waiting < typed_ &&
           std::chrono::steady_clock::now() < end) {
      poll(nullptr, 0, 1);
    }
    ASSERT_EQ(waiting, typed_);
  }

  // Runs `body` in a child whose standard input and output are this terminal, with TERM set
  // to xterm; its result is the child's exit status.
  ChildRun run(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      setenv("TERM", "xterm", 1);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      _exit(body());
    }
    ChildRun result;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) kill(child, SIGKILL);
      readOutput(result.output, 10);
    }
    readOutput(result.output, 0);
    result.ending = WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : exited(WEXITSTATUS(status));
    return result;
  }

 private:
  void readOutput(std::string& output, int waitMilliseconds) const {
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, waitMilliseconds) > 0 && (ready.revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) return;
      output.append(buffer, static_cast<std::size_t>(count));
      waitMilliseconds = 0;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int typed_ = 0;
};

// Three keys typed at once, each refused as the console refuses one (the beep asked for, then
// the next key): one bell, when nothing more waits. A refusal after it rings again.
TEST(TerminalFace, KeysRefusedInARowRingTheBellOnce) {
  PseudoTerminal terminal;
  terminal.type("abc");
  const ChildRun run = terminal.run([] {
    std::string error;
    std::unique_ptr<ConsoleFace> face = makeTerminalFace(error);
    if (!face) return 100;
    const TextScreen screen;
    face->open(screen);
    for (const char* expected : {"a", "b", "c"}) {
      if (face->nextKey(true) != expected) return 101;
      face->beep();
    }
    if (!face->nextKey(false).empty()) return 102;
    face->beep();
    face->nextKey(false);
    face->close({});
    return 0;
  });
  EXPECT_EQ(run.ending, exited(0));
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\a'), 2);
}

struct EndingCase {
  const char* name;
  int runSignal;                   // the signal the run ended by; 0 for an exit
  int runStatus;                   // its exit status otherwise
  std::vector<int> whileShown;     // sent after the last key, before the hand-back
  std::vector<int> afterHandBack;  // sent once the face is gone, before main decides
  Ending expected;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// A run as main makes it: the face made, the screen shown, the face closed and gone, then the
// ending decided.
[[noreturn]] void runAndEnd(const EndingCase& c) {
  std::string error;
  std::unique_ptr<ConsoleFace> face = makeTerminalFace(error);
  if (!face) _exit(100);
  const TextScreen screen;
  face->open(screen);
  face->nextKey(false);
  for (int signal : c.whileShown) kill(getpid(), signal);
  face->close(c.runSignal == 0 && c.runStatus == 0 ? "Program finished." : "");
  face.reset();
  for (int signal : c.afterHandBack) kill(getpid(), signal);
  if (const int signal = signalEndingTheProcess(c.runSignal)) dieOf(signal);
  _exit(c.runStatus);
}

class EndingThroughTheFace : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingThroughTheFace, IsDecidedOnceAfterTheHandBack) {
  PseudoTerminal terminal;
  const EndingCase& c = GetParam();
  EXPECT_EQ(terminal.run([&c]() -> int { runAndEnd(c); }).ending, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingThroughTheFace,
    testing::Values(
        // A hang-up once the program is ending (the window closing) does not change its status.
        EndingCase{"hangUpAfterQuit", 0, 0, {}, {SIGHUP}, exited(0)},
        EndingCase{"hangUpWhileShownThenQuit", 0, 0, {SIGHUP}, {}, exited(0)},
        // A termination asked for while the program was ending is not lost.
        EndingCase{"terminatedAfterQuit", 0, 0, {}, {SIGTERM}, killedBy(SIGTERM)},
        EndingCase{"terminatedJustBeforeTheHandBack", 0, 0, {SIGTERM}, {}, killedBy(SIGTERM)},
        EndingCase{"interruptedAfterAHangUp", 0, 1, {}, {SIGINT}, killedBy(SIGINT)},
        // The run's own signal decided the ending: one that comes later does not change it.
        EndingCase{"quitSignalAfterATermination",
                   SIGTERM,
                   128 + SIGTERM,
                   {},
                   {SIGQUIT},
                   killedBy(SIGTERM)}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen
