// The hand-over bytes, from the terminal's strings and what happened.
#include "console/terminal/terminal_handback.h"

namespace noctilumen {
namespace {

// Both strings are needed: with either one empty, the terminal counts as having no alternate
// screen, and `endingBytes` may leave the program's screen standing.
bool hasAlternateScreen(const TerminalDescription& terminal) {
  return !terminal[Capability::enterAlternate].empty() &&
         !terminal[Capability::leaveAlternate].empty();
}

}  // namespace

std::string restoreBytes(const TerminalDescription& terminal, bool keepScreen) {
  std::string bytes;
  for (const RestoreStep& step : kRestoreSteps) {
    // Skips only the clearScreen step; the other four are written either way, in table order.
    if (keepScreen && step.erasesTheProgramsScreen) continue;
    bytes += terminal[step.undo];
  }
  return bytes;
}

std::string endingBytes(const TerminalDescription& terminal, const RunEnding& ending) {
  const bool screenStays = !hasAlternateScreen(terminal) && ending.screenShown;
  // The cursor moves first, and `lastWords` is left out because the words already stand on the
  // screen that stays.
  if (screenStays) return ending.toShellLine + restoreBytes(terminal, true);
  std::string bytes = restoreBytes(terminal, false);
  // A run cut short has no words, and so gets no blank line either.
  if (!ending.lastWords.empty()) bytes += ending.lastWords + "\r\n";
  return bytes;
}

std::string suspensionBytes(const TerminalDescription& terminal, std::string_view toBottomLine) {
  // Nothing is erased for a stop, with or without an alternate screen.
  return std::string{toBottomLine} + restoreBytes(terminal, true);
}

std::string resumeBytes(const TerminalDescription& terminal, bool cursorShown) {
  return terminal[Capability::enterAlternate] +
         terminal[cursorShown ? Capability::cursorNormal : Capability::cursorHidden];
}

}  // namespace noctilumen
