// The headless face: keys come from a script, the screen is read back from the model, beeps
// are counted. Tests drive every subsystem through it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_face.h"

namespace noctilumen {

class HeadlessFace : public ConsoleFace {
 public:
  // Each byte of `script` is one key; a 0 byte and the byte after it form an extended key.
  explicit HeadlessFace(std::string_view script = {});

  // Adds keys to the end of the script (type-ahead).
  void typeKeys(std::string_view script);

  void open(const TextScreen& screen) override;
  // Without `wait`, the empty text when the script is used up; with `wait`, the end of the
  // script is the end of the input.
  std::string nextKey(bool wait) override;
  void beep() override;
  void close(std::string_view lastWords) override;

  // Called with the screen each time the program waits for a key, before the key is taken.
  std::function<void(const TextScreen&)> onWait;

  // The screen the program shows; valid from open on.
  const TextScreen& shownScreen() const { return *screen_; }
  std::size_t pendingKeys() const { return keys_.size(); }
  int beeps() const { return beeps_; }
  bool isOpen() const { return open_; }
  bool wasClosed() const { return closed_; }
  const std::string& lastWords() const { return lastWords_; }

 private:
  const TextScreen* screen_ = nullptr;
  std::deque<std::string> keys_;
  int beeps_ = 0;
  bool open_ = false;
  bool closed_ = false;
  std::string lastWords_;
};

}  // namespace noctilumen
