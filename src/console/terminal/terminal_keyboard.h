// The keyboard side of the terminal face: the bytes waiting on the terminal, read without
// blocking and decoded into keys; the queue of keys typed ahead, bounded, and the beep owed for
// keys refused; the blocking wait for more, which a signal cuts short; and the escape delay that
// tells a lone Escape from the start of a sequence.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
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

// The one owner of the key queue: it decodes what the terminal sends, queues the keys, or
// refuses them while the window is too small, and stops at what the face must answer first.
class TerminalKeyboard {
 public:
  // What reading found. `suspend`: Ctrl+Z, with the keys before it queued and those after it
  // kept for the next read. `breakWhileHidden`: Ctrl+C while keys are refused.
  enum class Read { some, none, ended, suspend, breakWhileHidden };
  enum class Wait { input, signal, timedOut, ended };

  explicit TerminalKeyboard(int fd,
                            std::chrono::milliseconds escapeDelay = noctilumen::escapeDelay())
      : fd_(fd), escapeDelay_(escapeDelay) {}

  // Decodes the bytes already waiting, as many as the queue has room for, into the queue;
  // `ended` when the terminal is gone.
  Read readWaiting();
  // While the window is too small, the keys typed are refused rather than queued: reading then
  // goes on whatever the queue holds, so that a Ctrl+C behind a full queue is still seen.
  void refuseKeys(bool refusing) { refusing_ = refusing; }
  // Blocks, using no processor time, until input comes, a noted signal arrives, or the escape
  // delay passes while a key is half sent. No signal is lost between the check and the wait.
  // While the queue is full and keys are queued, only a signal or the delay ends it.
  Wait waitForInput();
  // The escape delay passed: a key half sent ends here.
  Read expire();

  bool hasKey() const { return !queue_.empty(); }
  std::string takeKey() { return queue_.pop(); }
  void noteRefusal() { queue_.noteRefusal(); }
  bool takeBeep() { return queue_.takeBeep(); }
  const KeyQueue& queue() const { return queue_; }

 private:
  Read deliverDecoded();

  int fd_;
  std::chrono::milliseconds escapeDelay_;
  KeyDecoder decoder_;
  KeyQueue queue_;
  // Decoded and not yet queued: the keys after a Ctrl+Z, until the face has answered it.
  std::deque<DecodedInput> decoded_;
  bool refusing_ = false;
  // The terminal had nothing more while keys were queued: it is asked again once they are all
  // taken (keys typed meanwhile come after them whenever they are read), not for every key.
  bool drained_ = false;
};

}  // namespace noctilumen
