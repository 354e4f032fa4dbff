// The screen the program shows at its last wait for a string of keys, run headless: the model
// that a terminal's screen is compared with, in the tests and the benchmarks alike.
#pragma once

#include <string_view>

#include "console/headless_face.h"
#include "console/text_screen.h"
#include "shell/main_cycle.h"

namespace noctilumen::testing {

// The run ends when the keys run out, as when a terminal closes; only the last screen is kept,
// so that a paste of thousands of screens takes no memory.
inline TextScreen lastScreenAfter(std::string_view keys) {
  TextScreen last;
  HeadlessFace face{keys};
  face.onWait = [&last](const TextScreen& screen) { last = screen; };
  runProgram(face);
  return last;
}

}  // namespace noctilumen::testing
