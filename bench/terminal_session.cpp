// The pseudo-terminal's two sides: the program's on a forkpty child, ours read without blocking.
#include "bench/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace noctilumen::bench {
namespace {

// Runs a program on a pseudo-terminal and keeps an emulated terminal in step with its output. What
// is read passes through readSome, which feeds the emulator and counts the bytes; the waiting
// methods differ in when they stop calling it. Nothing is read between calls, so the emulator
// shows only what has been read so far. Quiet means that readSome found nothing within this time.
constexpr int kQuietMilliseconds = 150;
// Every step it is read for writes something: a slow start (a loaded machine, a cold cache)
// must not be taken for a quiet terminal.
constexpr int kFirstByteMilliseconds = 10000;
// Small pieces let paste go back to reading the program's output between writes.
constexpr std::size_t kPasteChunk = 512;

}  // namespace

TerminalSession::TerminalSession(const char* program, const char* term,
                                 const std::vector<std::string>& arguments)
    : terminal_(kScreenRows, kScreenColumns) {
  winsize size{};
  size.ws_row = kScreenRows;
  size.ws_col = kScreenColumns;
  // The size is given here so that the program finds it already set when it starts.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid_ == 0) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    std::perror("exec");
    // Unlike exit, this leaves the parent's exit handlers and copied stdio buffers alone in the
    // child.
    _exit(127);
  }
  // A write to a full terminal then returns at once instead of blocking while the program waits
  // for its output to be read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TerminalSession::~TerminalSession() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  close(master_);
}

// One read of what is there, after waiting for it up to the time given.
bool TerminalSession::readSome(int timeoutMilliseconds, std::string* bytes) {
  pollfd input{master_, POLLIN, 0};
  if (poll(&input, 1, timeoutMilliseconds) <= 0) return false;
  char buffer[65536];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  // An end or an error looks the same to callers as a timeout: nothing more came.
  if (count <= 0) return false;
  const std::string_view text{buffer, static_cast<std::size_t>(count)};
  terminal_.feed(text);
  bytesRead_ += text.size();
  if (keeping_) kept_.append(text);
  if (bytes != nullptr) bytes->append(text);
  return true;
}

std::string TerminalSession::readUntilQuiet() {
  std::string bytes;
  if (!readSome(kFirstByteMilliseconds, &bytes)) return bytes;
  while (readSome(kQuietMilliseconds, &bytes)) {
  }
  return bytes;
}

void TerminalSession::paste(std::string_view keys) {
  while (!keys.empty()) {
    pollfd both{master_, POLLIN | POLLOUT, 0};
    if (poll(&both, 1, 1000) <= 0) continue;
    if (both.revents & POLLIN) readSome(0, nullptr);
    if (both.revents & POLLOUT) {
      const ssize_t written = write(master_, keys.data(), std::min(keys.size(), kPasteChunk));
      // Only what was accepted is dropped: 1200 bytes taken in full go as 512, 512 and 176, and a
      // failed write is tried again.
      if (written > 0) keys.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

std::string TerminalSession::awaitScreen(const TextScreen& screen, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (readSome(kQuietMilliseconds, nullptr)) continue;
    // Compared only after a quiet spell, so a screen that matches halfway through a paint does not
    // end the wait.
    if (terminal_.differenceFrom(screen).empty()) break;
  }
  return terminal_.differenceFrom(screen);
}

void TerminalSession::awaitQuiet(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && readSome(kQuietMilliseconds, nullptr)) {
  }
}

void TerminalSession::resize(int rows, int columns) {
  // The emulator changes first, so that what the program repaints on SIGWINCH, which the ioctl
  // below raises, meets the new size.
  terminal_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace noctilumen::bench
