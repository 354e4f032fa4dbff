// The web page's face: the screen handed to the page's script when the program waits, the keys
// the page's keyboard sends as a terminal's bytes, and the end of the run shown on the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_face.h"
#include "console/key_decoding.h"
#include "console/key_queue.h"

namespace noctilumen {

// Type-ahead is held as the terminal face holds it: the page keeps the bytes typed or pasted,
// and the face takes only as many as its bounded key queue has room for; the screen is handed
// over only when no key waits, so a paste paints only where it stops; and a long run of keys
// gives the page a turn now and then, so that it stays responsive.
class WebFace : public ConsoleFace {
 public:
  void open(const TextScreen& screen) override { screen_ = &screen; }
  // With `wait`, the program sleeps (the page goes on) until the page has a key for it.
  std::string nextKey(bool wait) override;
  void beep() override { queue_.noteRefusal(); }
  void close(std::string_view lastWords) override;

  // Shows on the page that the run is over, with its status and its last words.
  void showEnd(int exitStatus) const;

 private:
  // Every cell (its glyph and colour) and the cursor to the page.
  void paint();
  // Decodes as many of the bytes the page holds as the queue has room for.
  void takeWaitingBytes();
  void takeBytes(std::string_view bytes, bool wholeKeys);

  const TextScreen* screen_ = nullptr;
  // Each cell as its glyph's code point, with the colour (0 to 31) in the top byte.
  std::array<std::uint32_t, kScreenRows * kScreenColumns> cells_{};
  KeyDecoder decoder_;
  KeyQueue queue_;
  std::string lastWords_;
};

}  // namespace noctilumen
