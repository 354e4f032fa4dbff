// The batch face: the keys of a file, typed ahead all at once as a terminal would send them,
// and the screen kept for printing as text. It needs no terminal.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console_face.h"
#include "console/key_decoding.h"

namespace noctilumen {

// Reads the next bytes of the keys into `buffer`, up to `size` of them; 0 at their end.
using KeyBytesReader = std::function<std::size_t(char* buffer, std::size_t size)>;

class BatchFace : public ConsoleFace {
 public:
  // The bytes `read` gives are decoded as one burst of type-ahead, as a terminal's bytes read
  // when they arrive together: CR or LF is Enter, an escape sequence is its key, byte 3 is
  // Ctrl+C, and an Escape before another key is that key with Alt. Ctrl+Z suspends a program in
  // a terminal, which changes nothing on its screen; here it is dropped. They are read a piece
  // at a time, as the run takes the keys, so that an input of any length, or none, costs the
  // same memory. The first piece is read at once: an input that cannot be read fails here, before
  // the run. Whatever `read` throws passes through the face and the run.
  explicit BatchFace(KeyBytesReader read);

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
  // Decodes pieces of the input until a key waits or the input has ended.
  void readUntilAKeyWaits();

  KeyBytesReader read_;
  std::vector<char> piece_;
  bool inputEnded_ = false;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  const TextScreen* screen_ = nullptr;
  TextScreen finalScreen_;
};

}  // namespace noctilumen
