// The keyboard side of the terminal face: the bytes waiting on the terminal, read without
// blocking and decoded into keys; the queue of keys typed ahead, bounded, and the beep owed for
// keys refused; the blocking wait for more, which a signal cuts short; and the escape delay that
// tells a lone Escape from the start of a sequence.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key_decoding.h"
#include "console/key_queue.h"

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
