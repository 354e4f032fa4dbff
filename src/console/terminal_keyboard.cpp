// Reading and waiting on the terminal's input with poll and ppoll.
#include "console/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/terminal_signals.h"

namespace noctilumen {
namespace {

// Drains the bytes waiting on the terminal into the key decoder, and sleeps until there is more to
// do. readWaiting polls without waiting before each read, while waitForInput blocks. Both use the
// same decoder, whose half-received key decides whether the sleep has a time limit.
enum class Ready { yes, no, ended };

Ready pollNow(int fd) {
  pollfd input{fd, POLLIN, 0};
  const int result = poll(&input, 1, 0);
  if (result < 0) return errno == EINTR ? Ready::no : Ready::ended;
  if (result == 0) return Ready::no;
  // Tested before the hang-up, as both can be reported together: bytes sent before the terminal
  // closed are still read.
  if (input.revents & POLLIN) return Ready::yes;
  return Ready::ended;  // a hang-up or an error, and nothing left to read
}

}  // namespace

TerminalKeyboard::Read TerminalKeyboard::readWaiting(std::vector<DecodedInput>& out) {
  Read outcome = Read::none;
  std::array<std::uint8_t, 256> bytes{};
  for (;;) {
    const Ready ready = pollNow(fd_);
    if (ready == Ready::ended) return Read::ended;
    // Still none if the first poll finds nothing; some once an earlier pass has decoded bytes.
    if (ready == Ready::no) return outcome;
    const ssize_t count = read(fd_, bytes.data(), bytes.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return outcome;
    if (count <= 0) return Read::ended;  // readable, yet nothing to read: the terminal is gone
    for (ssize_t i = 0; i < count; ++i) decoder_.feed(bytes[static_cast<std::size_t>(i)], out);
    outcome = Read::some;
  }
}

TerminalKeyboard::Wait TerminalKeyboard::waitForInput() {
  const sigset_t unblocked = blockNotedSignals();
  if (anySignalNoted()) {
    restoreSignalMask(unblocked);
    return Wait::signal;
  }
  const timespec delay{0, std::chrono::nanoseconds(kEscapeDelay).count()};
  pollfd input{fd_, POLLIN, 0};
  // A signal held since the check above is let in here and ends the wait with EINTR. With no key
  // half sent, the null timeout means no limit.
  const int result = ppoll(&input, 1, decoder_.midKey() ? &delay : nullptr, &unblocked);
  // Kept because restoring the mask may change errno.
  const int error = errno;
  restoreSignalMask(unblocked);
  if (result < 0) return error == EINTR ? Wait::signal : Wait::ended;
  if (result == 0) return Wait::timedOut;
  if (input.revents & POLLIN) return Wait::input;
  return Wait::ended;
}

}  // namespace noctilumen
