// Writing to the terminal: waits for writability with pselect, so that a noted signal is never
// missed between the check and the wait, and the hand-back's non-blocking writes with a deadline.
#include "console/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/terminal/terminal_signals.h"

namespace noctilumen {
namespace {

using Clock = std::chrono::steady_clock;

// The last paint, and then the hand-back, each get this long when the terminal does not read.
constexpr std::chrono::milliseconds kHandBackDeadline{300};

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Until the terminal takes bytes again, or an ending signal is noted (false then).
bool waitUntilWritable(int fd) {
  const sigset_t unblocked = blockNotedSignals();
  if (endingSignalNoted()) {
    restoreSignalMask(unblocked);
    return false;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(fd, &writable);
  pselect(fd + 1, nullptr, &writable, nullptr, nullptr, &unblocked);
  restoreSignalMask(unblocked);
  return true;
}

// Until the terminal takes bytes again or `deadline` passes (false then).
bool waitUntilWritable(int fd, Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  pollfd output{fd, POLLOUT, 0};
  return poll(&output, 1, static_cast<int>(left.count())) != 0;
}

// The descriptor's flags as found, with O_NONBLOCK set until this goes.
class NonBlocking {
 public:
  explicit NonBlocking(int fd) : fd_(fd), found_(fcntl(fd, F_GETFL)) {
    if (found_ >= 0) fcntl(fd_, F_SETFL, found_ | O_NONBLOCK);
  }
  NonBlocking(const NonBlocking&) = delete;
  NonBlocking& operator=(const NonBlocking&) = delete;
  ~NonBlocking() {
    if (found_ >= 0) fcntl(fd_, F_SETFL, found_);
  }

 private:
  int fd_;
  int found_;
};

// All of `bytes`, as far as the terminal takes them within `time`; false when it did not.
bool writeWithin(int fd, std::string_view bytes, std::chrono::milliseconds time) {
  const Clock::time_point deadline = Clock::now() + time;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && wouldBlock(errno)) {
      if (!waitUntilWritable(fd, deadline)) return false;
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool TerminalOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // Checked before every write: a write that blocks is cut short by a signal that comes
    // meanwhile, and it is looked at here before writing on.
    if (endingSignalNoted()) {
      stalled_ = true;
      return false;
    }
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && wouldBlock(errno)) {
      if (!waitUntilWritable(fd_)) {
        stalled_ = true;
        return false;
      }
    } else if (written == 0 || errno != EINTR) {
      return false;  // the terminal is gone: nothing more to say to it
    }
  }
  return true;
}

void TerminalOutput::writeLastPaint(std::string_view bytes) {
  if (stalled_) return;
  const NonBlocking nonBlocking(fd_);
  stalled_ = !writeWithin(fd_, bytes, kHandBackDeadline);
}

void TerminalOutput::handBack(std::string_view bytes) const {
  const NonBlocking nonBlocking(fd_);
  // Unread, the screen is of no use any more; dropped, it cannot leave a character half sent.
  if (stalled_) tcflush(fd_, TCOFLUSH);
  writeWithin(fd_, bytes, kHandBackDeadline);
}

}  // namespace noctilumen
