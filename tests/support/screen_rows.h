// A row of the text screen read back as text, for tests that compare screens row by row.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace noctilumen::testing {

// Row `row` of `screen` as text, trailing blanks removed.
inline std::string trimmedRow(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace noctilumen::testing
