// A screen written down once and checked by hand against the program's rules, kept as a file in
// tests/reviewed/: the keys that lead to it, its 25 rows of text and the colour of every non-blank
// cell; and its comparison with what the terminal shows.
#pragma once

#include <string>
#include <vector>

#include "support/styled_screen.h"

namespace noctilumen::e2e {

struct ReviewedScreen {
  std::string name;                  // the file's name without ".screen"
  std::string keys;                  // as typed, Enter as '\r'
  std::vector<std::string> text;     // 25 rows of 80 characters
  std::vector<std::string> colours;  // 25 rows of 80 colour letters, blank where the text is
};

// Reads tests/reviewed/<name>.screen; throws std::runtime_error, naming the file and the line, when
// the file is not a well-formed reviewed screen.
ReviewedScreen loadReviewedScreen(const std::string& name);

// The cells where the terminal differs from the reviewed screen, described; empty when none does.
std::string differencesFrom(const ReviewedScreen& expected, const StyledScreen& shown);

}  // namespace noctilumen::e2e
