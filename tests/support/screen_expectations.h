// What the tests look for on the program's screens, by the program's own texts.
#pragma once

#include <string>
#include <vector>

#include "support/styled_screen.h"

namespace noctilumen::e2e {

inline const std::string kTitle = "Noctilumen ON DISPLAY";
inline constexpr int kTitleRow = 4;
inline constexpr int kTitleColumn = 30;
inline const std::string kPrompt = "Press any key to continue";
inline const std::string kIntroductionStart = "This program permits you to view the stars";
inline const std::string kLegendOther = "All other stars.";
inline const std::string kMenuStart = "The following actions are available:";
// As captured: the blank after the question mark is trailing, so it does not show.
inline const std::string kActionQuestion = "Enter a number between 1 and 14.?";
inline const std::string kFinished = "Program finished.";

// The whole screen as one line of words: a message wrapped over rows reads as one text.
std::string screenWords(const StyledScreen& screen);
bool showsText(const StyledScreen& screen, const std::string& text);
bool showsTitleScreen(const StyledScreen& screen);
bool showsIntroduction(const StyledScreen& screen);
bool showsSky(const StyledScreen& screen);
bool showsMenu(const StyledScreen& screen);
bool showsTooSmallMessage(const StyledScreen& screen, int width, int height);
// What is wrong with the program's last words on the final screen (`rows` as captured): they
// must stand exactly once, alone on their row, with the shell's line the next one shown below.
// Empty when nothing is.
std::string lastWordsProblem(const std::vector<std::string>& rows, const std::string& words);

}  // namespace noctilumen::e2e
