// The recognisers of the program's screens.
#include "support/screen_expectations.h"

#include "support/tmux_session.h"

namespace noctilumen::e2e {

// Adds a blank after each row and keeps only one blank of a run, so "at least" at a row's end and
// "80 by 24" on the next join as "at least 80 by 24". Leading blanks go; a single trailing one may
// stay.
std::string screenWords(const StyledScreen& screen) {
  std::string words;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (char c : screen.rowText(row) + " ") {
      if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
      words.push_back(c);
    }
  }
  return words;
}

// Looks within one row at a time: a text wrapped over two rows is not found here, only through
// screenWords.
bool showsText(const StyledScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The whole title screen: the outer frame's corners, the title in place and the prompt below.
bool showsTitleScreen(const StyledScreen& screen) {
  return screen.at(1, 1).glyph == "╔" && screen.at(1, 79).glyph == "╗" &&
         screen.at(24, 1).glyph == "╚" && screen.at(24, 79).glyph == "╝" &&
         screen.textAt(kTitleRow, kTitleColumn, static_cast<int>(kTitle.size())) == kTitle &&
         screen.textAt(25, 1, static_cast<int>(kPrompt.size())) == kPrompt;
}

// The prompt must start row 24 here, where the title screen has it on row 25.
bool showsIntroduction(const StyledScreen& screen) {
  return showsText(screen, kIntroductionStart) && showsText(screen, kLegendOther) &&
         screen.textAt(24, 1, static_cast<int>(kPrompt.size())) == kPrompt;
}

// Recognised by elimination: the prompt on row 24 with neither the introduction's nor the menu's
// opening text anywhere.
bool showsSky(const StyledScreen& screen) {
  return !showsText(screen, kIntroductionStart) && !showsText(screen, kMenuStart) &&
         screen.textAt(24, 1, static_cast<int>(kPrompt.size())) == kPrompt;
}

bool showsMenu(const StyledScreen& screen) {
  return screen.rowText(1).starts_with(kMenuStart) &&
         screen.rowText(19).starts_with(kActionQuestion);
}

// The size is part of the text searched for, so a message still showing an earlier size does not
// match.
bool showsTooSmallMessage(const StyledScreen& screen, int width, int height) {
  const std::string message = "Noctilumen needs a window of at least 80 by 24; this one is " +
                              std::to_string(width) + " by " + std::to_string(height) +
                              ". Please enlarge it, or press Ctrl+C to quit.";
  return screenWords(screen).find(message) != std::string::npos;
}

std::string lastWordsProblem(const std::vector<std::string>& rows, const std::string& words) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(words) != std::string::npos) found.push_back(i);
  }
  // Both none and several are reported, so found[0] exists from here on.
  if (found.size() != 1)
    return "\"" + words + "\" shown " + std::to_string(found.size()) + " times";
  std::string row = rows[found[0]];
  // Only trailing blanks are dropped; an indented row still fails the comparison.
  row.erase(row.find_last_not_of(' ') + 1);
  if (row != words) return "\"" + words + "\" does not stand alone: \"" + row + "\"";
  for (std::size_t i = found[0] + 1; i < rows.size(); ++i) {
    // Blank rows are passed over; the first row with text decides the result.
    if (rows[i].find_first_not_of(' ') == std::string::npos) continue;
    if (rows[i].starts_with(kShellLine)) return {};
    return "below \"" + words + "\" comes \"" + rows[i] + "\", not the shell's line";
  }
  return "nothing below \"" + words + "\"";
}

}  // namespace noctilumen::e2e
