// The keyboard side of the terminal face: the bytes waiting on the terminal, read without
// blocking and decoded into keys; the blocking wait for more, which a signal cuts short; and the
// escape delay that tells a lone Escape from the start of a sequence.
#pragma once

#include <chrono>
#include <vector>

#include "console/key_decoding.h"

namespace noctilumen {

// How long the bytes of one key may lie apart: an Escape not followed within it is a key alone.
inline constexpr std::chrono::milliseconds kEscapeDelay{50};

class TerminalKeyboard {
 public:
  enum class Read { some, none, ended };
  enum class Wait { input, signal, timedOut, ended };

  explicit TerminalKeyboard(int fd) : fd_(fd) {}

  // Decodes every byte already waiting; `ended` when the terminal is gone.
  Read readWaiting(std::vector<DecodedInput>& out);
  // Blocks, using no processor time, until input comes, a noted signal arrives, or the escape
  // delay passes while a key is half sent. No signal is lost between the check and the wait.
  Wait waitForInput();
  // The escape delay passed: a key half sent ends here.
  void expire(std::vector<DecodedInput>& out) { decoder_.expire(out); }

 private:
  int fd_;
  KeyDecoder decoder_;
};

}  // namespace noctilumen
