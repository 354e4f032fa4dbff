// A terminal emulated in memory (libvterm), fed the program's bytes, and compared with the
// screen the model shows.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

struct VTerm;

namespace noctilumen::bench {

class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  // Where what the terminal shows in its top left 80 by 25 cells differs from `screen` (in
  // its Unicode glyphs, PC colours on black, or only their brightness and blinking where the
  // terminal draws no colours), or the empty text when it looks the same. Blank cells are
  // compared by their background only, and the cursor only when it is shown (and whether it
  // is shown only where the terminal can hide it).
  std::string differenceFrom(const TextScreen& screen) const;
  void setAbilities(bool colours, bool hidesCursor) {
    colours_ = colours;
    hidesCursor_ = hidesCursor;
  }

 private:
  VTerm* terminal_;
  bool cursorShown_ = true;
  bool colours_ = true;
  bool hidesCursor_ = true;
  friend struct EmulatedTerminalCallbacks;
};

}  // namespace noctilumen::bench
