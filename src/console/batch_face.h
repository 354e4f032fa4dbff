// The batch face: the keys of a file, typed ahead all at once as a terminal would send them,
// and the screen kept for printing as text. It needs no terminal.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_face.h"

namespace noctilumen {

class BatchFace : public ConsoleFace {
 public:
  // `bytes` are decoded as one burst of type-ahead, as a terminal's bytes read when they arrive
  // together: CR or LF is Enter, an escape sequence is its key, byte 3 is Ctrl+C, and an Escape
  // before another key is that key with Alt. Ctrl+Z suspends a program in a terminal, which
  // changes nothing on its screen; here it is dropped.
  explicit BatchFace(std::string_view bytes);

  void open(const TextScreen& screen) override { screen_ = &screen; }
  // The next key of the file, waiting or not; a wait after the last one ends the input, as a
  // terminal that closes does.
  std::string nextKey(bool wait) override;
  void beep() override {}
  // Keeps the screen as it is at the end: the console that holds it goes when the run ends.
  void close(std::string_view lastWords) override;

  // Called with the screen at each wait that a key answers, before the key is taken.
  std::function<void(const TextScreen&)> onAnsweredWait;

  // The screen as the run left it; blank when the run never opened it.
  const TextScreen& finalScreen() const { return finalScreen_; }

 private:
  const TextScreen* screen_ = nullptr;
  std::deque<std::string> keys_;
  TextScreen finalScreen_;
};

}  // namespace noctilumen
