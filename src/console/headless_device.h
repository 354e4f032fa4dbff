// The headless face: keys come from a script, the screen is read back from the model, beeps
// are counted. Tests drive every subsystem through it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "console/console_device.h"

namespace noctilumen {

class HeadlessDevice : public ConsoleDevice {
 public:
  // Each byte of `script` is one key; a 0 byte and the byte after it form an extended key.
  explicit HeadlessDevice(std::string_view script = {});

  // Adds keys to the end of the script (type-ahead).
  void typeKeys(std::string_view script);

  void open(const TextScreen& screen) override;
  void present() override;
  // Without `wait`, the empty text when the script is used up; with `wait`, the end of the
  // script is the end of the input.
  std::string nextKey(bool wait) override;
  void beep() override;
  void close(std::string_view lastWords) override;

  std::size_t pendingKeys() const { return keys_.size(); }
  int beeps() const { return beeps_; }
  int presentations() const { return presentations_; }
  bool isOpen() const { return open_; }
  bool wasClosed() const { return closed_; }
  const std::string& lastWords() const { return lastWords_; }

 private:
  std::deque<std::string> keys_;
  int beeps_ = 0;
  int presentations_ = 0;
  bool open_ = false;
  bool closed_ = false;
  std::string lastWords_;
};

}  // namespace noctilumen
