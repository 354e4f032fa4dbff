// A whole program state over the headless console, for tests that drive real code.
#pragma once

#include <string_view>

#include "shell/program_state.h"
#include "support/headless_console.h"

namespace noctilumen::testing {

struct HeadlessSession : HeadlessConsole {
  explicit HeadlessSession(std::string_view keys = {});

  ProgramState state;
};

}  // namespace noctilumen::testing
