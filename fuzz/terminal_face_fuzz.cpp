// The terminal face on a pseudo-terminal of its own, driven by events: bytes typed, resizes and
// signals. Nothing crashes, the memory stays bounded (the fuzzer's RSS limit), and however the
// run ends, the last bytes the face wrote hand the terminal back: the alternate screen left,
// the cursor shown, the attributes reset, the modes as they were found.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "console/console_face.h"
#include "console/terminal/terminal_face.h"
#include "console/text_screen.h"
#include "invariant.h"

namespace noctilumen {
namespace {

using fuzz::require;

// xterm-256color's strings for what the end must leave behind.
constexpr std::string_view kEnterAlternate = "\x1B[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1B[?1049l";
constexpr std::string_view kHideCursor = "\x1B[?25l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kAttributesOff = "\x1B[m";

// The signals an event may send: the ones the face answers between keys. SIGTSTP stops
// nothing here: the fuzzer runs in a process group of its own, orphaned, where the system
// ignores stops.
constexpr std::array kEventSignals = {SIGWINCH, SIGCONT, SIGTSTP, SIGINT,
                                      SIGTERM,  SIGHUP,  SIGUSR1, SIGALRM};
constexpr int kMostRows = 120;
constexpr int kMostColumns = 200;

// Written after the face has gone, so that the reader knows it has read everything.
constexpr std::string_view kEndMark = "\x1B_end of the run\x1B\\";

// Everything the face writes, read from the master side as it comes, up to the end mark. The
// other side stays open until the mark has been read: once it closes, the system may answer a
// read with EIO while bytes written before the close still wait, and they would be lost.
class Reader {
 public:
  explicit Reader(int master) : master_(master), thread_([this] { run(); }) {}
  // Once the end mark has been written: all that came before it.
  std::string finish() {
    thread_.join();
    const std::size_t mark = bytes_.find(kEndMark);
    require(mark != std::string::npos, "everything written is read, up to the end mark");
    return bytes_.substr(0, mark);
  }

 private:
  void run() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    char buffer[4096];
    for (;;) {
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return;
      const std::size_t searchFrom = bytes_.size() - std::min(bytes_.size(), kEndMark.size());
      bytes_.append(buffer, static_cast<std::size_t>(count));
      if (bytes_.find(kEndMark, searchFrom) != std::string::npos) return;
    }
  }
  int master_;
  std::string bytes_;
  std::thread thread_;
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool endsAfterLast(const std::string& bytes, std::string_view opened, std::string_view closed) {
  const std::size_t open = bytes.rfind(opened);
  return open == std::string::npos || bytes.find(closed, open) != std::string::npos;
}

// Keys are shown as they come, so that every key moves the screen and the face repaints.
void show(TextScreen& screen, const std::string& key) {
  for (char c : key) screen.putCharacter(static_cast<std::uint8_t>(c == 0 ? '?' : c));
}

void setSize(int fd, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &size);
}

// The signals the face's ending left held and pending are dropped, for the next input; the
// handlers they had (the fuzzer's own) stay.
void releaseHeldSignals(const sigset_t& mask) {
  sigset_t pending;
  sigpending(&pending);
  std::array<struct sigaction, NSIG> kept{};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&pending, signal) == 1) sigaction(signal, &ignore, &kept[signal]);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&pending, signal) == 1) sigaction(signal, &kept[signal], nullptr);
  }
}

// The terminal's line discipline takes typed bytes in later, on a kernel worker: they are
// waited for until the terminal's side holds them, so that they are taken under the modes the
// face has set. Taken after the face has given the found modes back, they would be echoed (after
// the end mark) or, a Ctrl+S among them, stop the output before the end mark is written.
void type(int master, const std::uint8_t* bytes, std::size_t length) {
  int before = 0;
  ioctl(STDIN_FILENO, TIOCINQ, &before);
  const ssize_t written = write(master, bytes, length);
  require(written == static_cast<ssize_t>(length), "the typed bytes are written");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int held = 0; ioctl(STDIN_FILENO, TIOCINQ, &held) == 0 && held < before + written;) {
    require(std::chrono::steady_clock::now() < deadline, "the typed bytes reach the terminal");
    std::this_thread::yield();
  }
}

void runEvents(ConsoleFace& face, TextScreen& screen, int master, const std::uint8_t* data,
               std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t event = data[at++];
    if (event < 0xF0) {
      // Up to 32 bytes typed at once.
      const std::size_t length = std::min<std::size_t>(event % 32 + 1, size - at);
      type(master, data + at, length);
      at += length;
    } else if (event < 0xF8 && at + 1 < size) {
      setSize(master, data[at] % kMostRows + 1, data[at + 1] % kMostColumns + 1);
      at += 2;
      raise(SIGWINCH);
    } else if (at < size) {
      raise(kEventSignals[data[at++] % kEventSignals.size()]);
    }
    face.present();
    for (std::string key = face.nextKey(false); !key.empty(); key = face.nextKey(false)) {
      show(screen, key);
      face.present();
    }
  }
}

}  // namespace
}  // namespace noctilumen

// Each input runs in a fresh session of its own, so that a stop is ignored (see above).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const pid_t child = fork();
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  setsid();
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noctilumen;
  // Opened without becoming the fuzzer's controlling terminal, whose hang-up would reach the
  // next input.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  require(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "a pseudo-terminal opens");
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  require(slave >= 0, "its other side opens");
  setSize(master, 25, 80);
  termios found{};
  tcgetattr(slave, &found);
  const int savedInput = dup(STDIN_FILENO);
  const int savedOutput = dup(STDOUT_FILENO);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  Reader reader(master);
  std::string bytes;
  {
    std::string problem;
    std::unique_ptr<ConsoleFace> face = makeTerminalFace(problem);
    require(face != nullptr, "the face starts on a pseudo-terminal");
    TextScreen screen;
    face->open(screen);
    std::string lastWords = "Program finished.";
    try {
      runEvents(*face, screen, master, data, size);
    } catch (const TerminationRequested&) {
      lastWords.clear();
    } catch (const InputEnded&) {
      lastWords.clear();
    } catch (const BreakWhileHidden&) {
      lastWords = "*Break*";
    }
    face->close(lastWords);
    face.reset();
    termios left{};
    tcgetattr(slave, &left);
    require(sameModes(left, found), "the terminal's modes are as they were found");
    const ssize_t written = write(slave, kEndMark.data(), kEndMark.size());
    (void)written;
    bytes = reader.finish();
    dup2(savedInput, STDIN_FILENO);
    dup2(savedOutput, STDOUT_FILENO);
    close(slave);
  }
  close(savedInput);
  close(savedOutput);
  close(master);
  releaseHeldSignals(mask);
  require(endsAfterLast(bytes, kEnterAlternate, kLeaveAlternate), "the alternate screen is left");
  require(endsAfterLast(bytes, kHideCursor, kShowCursor), "the cursor is shown again");
  require(bytes.rfind(kAttributesOff) != std::string::npos, "the attributes are reset");
  return 0;
}
