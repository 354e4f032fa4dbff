// The web page's face: the screen handed to the page's script at every wait, the keys the
// page's keyboard sends as a terminal's bytes, and the end of the run shown on the page.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/console_face.h"
#include "console/key_decoding.h"

namespace noctilumen {

class WebFace : public ConsoleFace {
 public:
  void open(const TextScreen& screen) override { screen_ = &screen; }
  // Hands every cell (its glyph and colour) and the cursor to the page.
  void present() override;
  // With `wait`, the program sleeps (the page goes on) until the page has a key for it.
  std::string nextKey(bool wait) override;
  void beep() override;
  void close(std::string_view lastWords) override { lastWords_ = std::string{lastWords}; }

  // Shows on the page that the run is over, with its status and its last words.
  void showEnd(int exitStatus) const;

 private:
  // Decodes the bytes the page holds; each batch is one or more whole keys, so an Escape at
  // its end is the Escape key, not the start of a sequence.
  void takeBytes(std::string_view bytes);

  const TextScreen* screen_ = nullptr;
  // Each cell as its glyph's code point, with the colour (0 to 31) in the top byte.
  std::array<std::uint32_t, kScreenRows * kScreenColumns> cells_{};
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::string lastWords_;
};

}  // namespace noctilumen
