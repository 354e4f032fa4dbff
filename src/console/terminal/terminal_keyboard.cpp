// Reading and waiting on the terminal's input with poll and pselect (POSIX.1-2001, where ppoll
// is not), and the escape delay from the environment.
#include "console/terminal/terminal_keyboard.h"

#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include "console/keys.h"
#include "console/terminal/terminal_signals.h"

namespace noctilumen {
namespace {

enum class Ready { yes, no, ended };

Ready pollNow(int fd) {
  pollfd input{fd, POLLIN, 0};
  const int result = poll(&input, 1, 0);
  if (result < 0) return errno == EINTR ? Ready::no : Ready::ended;
  if (result == 0) return Ready::no;
  if (input.revents & POLLIN) return Ready::yes;
  return Ready::ended;  // a hang-up or an error, and nothing left to read
}

timespec timespecOf(std::chrono::milliseconds delay) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
  const auto nanoseconds = std::chrono::nanoseconds(delay - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

}  // namespace

std::optional<std::chrono::milliseconds> escapeDelayFrom(std::string_view text) {
  // from_chars alone would take a minus sign: "-0" is no delay.
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value > kLongestEscapeDelay.count()) return std::nullopt;
  return std::chrono::milliseconds{value};
}

std::chrono::milliseconds escapeDelay() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr) return kDefaultEscapeDelay;
  return escapeDelayFrom(value).value_or(kDefaultEscapeDelay);
}

TerminalKeyboard::Read TerminalKeyboard::readWaiting() {
  Read outcome = deliverDecoded();
  if (outcome != Read::none) return outcome;
  // Left unset: only the bytes a read fills are looked at, and clearing them cost more than a
  // pasted key's work.
  std::array<std::uint8_t, 256> bytes;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::vector<DecodedInput> inputs;
  for (;;) {
    // Refused keys take no room; one buffer at a time, so that the face looks at the signals
    // between them however long the flood.
    if (refusing_ && outcome == Read::some) return outcome;
    const std::size_t room =
        refusing_
            ? bytes.size()
            : std::min(bytes.size(), outcome == Read::some ? queue_.roomFor(decoded_.size())
                                                           : queue_.bytesToRead(decoded_.size()));
    if (room == 0) return outcome;  // the rest waits in the terminal until keys are taken
    if (queue_.empty()) drained_ = false;
    if (drained_ && !refusing_) return outcome;
    const Ready ready = pollNow(fd_);
    if (ready == Ready::ended) return Read::ended;
    if (ready == Ready::no) {
      drained_ = !queue_.empty();
      return outcome;
    }
    const ssize_t count = read(fd_, bytes.data(), room);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return outcome;
    if (count <= 0) return Read::ended;  // readable, yet nothing to read: the terminal is gone
    inputs.clear();
    for (ssize_t i = 0; i < count; ++i) decoder_.feed(bytes[static_cast<std::size_t>(i)], inputs);
    decoded_.insert(decoded_.end(), inputs.begin(), inputs.end());
    const Read delivered = deliverDecoded();
    if (delivered != Read::none) return delivered;
    outcome = Read::some;
  }
}

TerminalKeyboard::Read TerminalKeyboard::expire() {
  std::vector<DecodedInput> inputs;
  decoder_.expire(inputs);
  decoded_.insert(decoded_.end(), inputs.begin(), inputs.end());
  return deliverDecoded();
}

// In the order typed, up to what the face must answer before the keys after it: a Ctrl+Z, or a
// Ctrl+C while keys are refused (the user could not see what they would answer).
TerminalKeyboard::Read TerminalKeyboard::deliverDecoded() {
  while (!decoded_.empty()) {
    DecodedInput input = std::move(decoded_.front());
    decoded_.pop_front();
    if (input.kind == DecodedInput::Kind::suspend) return Read::suspend;
    if (!refusing_) {
      queue_.push(std::move(input.key));
    } else if (input.key == std::string(1, keys::kBreak)) {
      return Read::breakWhileHidden;
    } else {
      queue_.noteRefusal();
    }
  }
  return Read::none;
}

// The mask with the noted signals unblocked is restored only inside pselect, atomically with the
// start of the wait: a signal that comes after the check waits, blocked, and ends the wait.
TerminalKeyboard::Wait TerminalKeyboard::waitForInput() {
  assert(fd_ >= 0 && fd_ < FD_SETSIZE);
  const sigset_t unblocked = blockNotedSignals();
  if (anySignalNoted()) {
    restoreSignalMask(unblocked);
    return Wait::signal;
  }
  const bool watching = refusing_ || queue_.bytesToRead(decoded_.size()) > 0;
  fd_set readable;
  FD_ZERO(&readable);
  if (watching) FD_SET(fd_, &readable);
  const timespec delay = timespecOf(escapeDelay_);
  const int result = pselect(watching ? fd_ + 1 : 0, &readable, nullptr, nullptr,
                             decoder_.midKey() ? &delay : nullptr, &unblocked);
  const int error = errno;
  restoreSignalMask(unblocked);
  if (result < 0) return error == EINTR ? Wait::signal : Wait::ended;
  if (result == 0) return Wait::timedOut;
  return Wait::input;  // readable: input, or the hang-up that the next read tells
}

}  // namespace noctilumen
