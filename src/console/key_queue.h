// The keys typed ahead, bounded, and the beep owed for keys refused: held alike by every face
// that reads keys from a stream of bytes (a terminal's, or a web page's).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace noctilumen {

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
    return roomFor(pending);
  }
  // The same without the pause: for a read already under way, which fills the queue up to its
  // limit.
  std::size_t roomFor(std::size_t pending) const {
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

}  // namespace noctilumen
