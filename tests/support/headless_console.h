// The console over the headless face, read back as text, for tests of the console alone.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless_face.h"

namespace noctilumen::testing {

struct HeadlessConsole {
  explicit HeadlessConsole(std::string_view keys = {});

  // Row `row` as text, trailing blanks removed.
  std::string row(int row) const;
  // All 25 rows, each trimmed, joined with line breaks.
  std::string screenText() const;
  // Rows first to last, each trimmed, joined with line breaks.
  std::string rows(int first, int last) const;
  int colourAt(int row, int column) const;
  int codeAt(int row, int column) const;

  HeadlessFace face;
  Console console;
};

}  // namespace noctilumen::testing
