// The terminal database read through the terminal library, whose header defines every
// capability's name as a macro: nothing else of the program includes it.
#include "console/terminal/terminal_description.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "console/terminal/capability_text.h"

namespace noctilumen {
namespace {

std::string stringOf(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is tigetstr's own answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

// From the description the library has loaded.
TerminalDescription loadedDescription() {
  TerminalDescription description;
  for (std::size_t i = 0; i < kEscapeCount; ++i) description.escapes[i] = stringOf(kEscapeNames[i]);
  description.erasesInColour = tigetflag("bce") > 0;
  description.autoMargins = tigetflag("am") > 0;
  description.pendingWrap = tigetflag("xenl") > 0;
  description.colours = tigetnum("colors");
  description.pairs = tigetnum("pairs");
  description.windowRows = tigetnum("lines");
  description.windowColumns = tigetnum("cols");
  return description;
}

std::string whyRefused(const std::string& type, int status) {
  if (status == -1) return "no terminal descriptions were found (is ncurses-base installed?)";
  if (status == 1) return "the terminal type '" + type + "' is a hard-copy terminal";
  return "the terminal type '" + type + "' is not known";
}

}  // namespace

std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot) {
  int status = 0;
  const bool known = setupterm(type.c_str(), STDOUT_FILENO, &status) == OK;
  std::optional<TerminalDescription> description;
  if (known) description = loadedDescription();
  // Kept by the library even of a type it refuses (a hard-copy terminal).
  if (cur_term != nullptr) del_curterm(cur_term);
  if (!known) whyNot = whyRefused(type, status);
  return description;
}

}  // namespace noctilumen
