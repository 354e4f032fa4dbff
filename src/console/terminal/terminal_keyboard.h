// The keyboard side of the terminal face: the bytes waiting on the terminal, read without
// blocking and decoded into keys; the queue of keys typed ahead, bounded, and the beep owed for
// keys refused; the blocking wait for more, which a signal cuts short; and the escape delay that
// tells a lone Escape from the start of a sequence.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_decoding.h"

namespace noctilumen {

// How long the bytes of one key may lie apart: an Escape not followed within it is a key alone.
// Short, so that Escape answers at once; the ESCDELAY environment variable sets another.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{50};
inline constexpr std::chrono::milliseconds kLongestEscapeDelay{10000};

// The delay ESCDELAY asks for: whole milliseconds from 0 to kLongestEscapeDelay, in decimal
// digits alone; nullopt for anything else, which is then ignored.
std::optional<std::chrono::milliseconds> escapeDelayFrom(std::string_view text);
// The escape delay of this run: ESCDELAY's when it names one, else the default.
std::chrono::milliseconds escapeDelay();

// The keys typed ahead, oldest first. The queue is bounded: the keyboard reads only as many
// bytes as can become keys in the room left, so reading pauses while it is full and the terminal
// holds the rest; whatever is pasted, the queue takes no more memory. A key refused (one the
// user could not type there) owes one beep, however many are refused before it is rung.
class KeyQueue {
 public:
  static constexpr std::size_t kLimit = 1024;
  // A byte completes at most two keys (a sequence it cuts short, and itself).
  static constexpr std::size_t kMostKeysPerByte = 2;

  // How many bytes may be read while `pending` keys decoded from earlier bytes are not yet
  // queued: 0 while the queue is full. Once paused, reading resumes when half the queue is
  // free, so that a flood is read in large pieces rather than a byte for every key taken.
  std::size_t bytesToRead(std::size_t pending) const {
    if (pending == 0 && keys_.size() > kLimit / 2) return 0;
    const std::size_t used = keys_.size() + pending;
    return used < kLimit ? (kLimit - used) / kMostKeysPerByte : 0;
  }
  void push(std::string key) { keys_.push_back(std::move(key)); }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  std::string pop() {
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  void noteRefusal() { beepOwed_ = true; }
  // Whether a beep is owed; the debt is paid by asking.
  bool takeBeep() { return std::exchange(beepOwed_, false); }

 private:
  std::deque<std::string> keys_;
  bool beepOwed_ = false;
};

class TerminalKeyboard {
 public:
  enum class Read { some, none, ended };
  enum class Wait { input, signal, timedOut, ended };

  explicit TerminalKeyboard(int fd,
                            std::chrono::milliseconds escapeDelay = noctilumen::escapeDelay())
      : fd_(fd), escapeDelay_(escapeDelay) {}

  // Decodes the bytes already waiting, as many as the queue has room for; `ended` when the
  // terminal is gone. The keys go to `out`, for the face to queue or refuse.
  Read readWaiting(std::vector<DecodedInput>& out);
  // Blocks, using no processor time, until input comes, a noted signal arrives, or the escape
  // delay passes while a key is half sent. No signal is lost between the check and the wait.
  // While the queue is full, only a signal or the delay ends it.
  Wait waitForInput();
  // The escape delay passed: a key half sent ends here.
  void expire(std::vector<DecodedInput>& out) { decoder_.expire(out); }
  KeyQueue& queue() { return queue_; }

 private:
  int fd_;
  std::chrono::milliseconds escapeDelay_;
  KeyDecoder decoder_;
  KeyQueue queue_;
};

}  // namespace noctilumen
