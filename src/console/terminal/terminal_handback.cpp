// The hand-over bytes, from the terminal's strings and what happened.
#include "console/terminal/terminal_handback.h"

namespace noctilumen {

std::string restoreBytes(const TerminalStrings& strings, bool keepScreen) {
  std::string bytes;
  for (const RestoreStep& step : kRestoreSteps) {
    if (keepScreen && step.erasesTheProgramsScreen) continue;
    bytes += strings.*step.undo;
  }
  return bytes;
}

std::string endingBytes(const TerminalStrings& strings, const RunEnding& ending) {
  const bool screenStays = !strings.hasAlternateScreen() && ending.screenShown;
  if (screenStays) return ending.toShellLine + restoreBytes(strings, true);
  std::string bytes = restoreBytes(strings, false);
  if (!ending.lastWords.empty()) bytes += ending.lastWords + "\r\n";
  return bytes;
}

std::string suspensionBytes(const TerminalStrings& strings, std::string_view toBottomLine) {
  return std::string{toBottomLine} + restoreBytes(strings, true);
}

std::string resumeBytes(const TerminalStrings& strings, bool cursorShown) {
  return strings.enterAlternate + (cursorShown ? strings.cursorNormal : strings.cursorHidden);
}

}  // namespace noctilumen
