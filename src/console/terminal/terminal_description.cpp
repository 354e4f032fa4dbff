// The terminal database asked once: every string, flag and number the program uses copied out,
// and the library's copy of the description freed at once. Its header defines every
// capability's name as a macro, so it is included here alone.
#include "console/terminal/terminal_description.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <iterator>

#include "console/terminal/capability_text.h"
#include "console/terminal/parameter_expansion.h"

namespace noctilumen {
namespace {

// In the order of Capability.
constexpr const char* kNames[] = {"cup",   "vpa",   "hpa",   "cuf",   "cub",   "cuu",   "cud",
                                  "ech",   "rep",   "setaf", "setab", "cr",    "cud1",  "cuu1",
                                  "cub1",  "cuf1",  "home",  "el",    "ed",    "clear", "sgr0",
                                  "bold",  "blink", "enacs", "smacs", "rmacs", "acsc",  "civis",
                                  "cnorm", "smcup", "rmcup", "rmkx",  "bel",   "flash"};
static_assert(std::size(kNames) == kCapabilities, "a name for every capability");

std::string stringOf(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is tigetstr's own answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

TerminalDescription readLoaded() {
  TerminalDescription description;
  for (std::size_t i = 0; i < kCapabilities; ++i) {
    std::string text = stringOf(kNames[i]);
    if (i < kParameterisedCapabilities && !expandsSafely(text)) text.clear();
    description.strings[i] = std::move(text);
  }
  description.erasesInColour = tigetflag("bce") > 0;
  description.autoMargins = tigetflag("am") > 0;
  description.pendingWrap = tigetflag("xenl") > 0;
  description.colours = tigetnum("colors");
  description.pairs = tigetnum("pairs");
  description.lineCount = tigetnum("lines");
  description.columnCount = tigetnum("cols");
  return description;
}

}  // namespace

std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot) {
  int status = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &status) != OK) {
    if (cur_term != nullptr) del_curterm(cur_term);  // kept even of a type refused (hard copy)
    if (status == -1) {
      whyNot = "no terminal descriptions were found (is ncurses-base installed?)";
    } else if (status == 1) {
      whyNot = "the terminal type '" + type + "' is a hard-copy terminal";
    } else {
      whyNot = "the terminal type '" + type + "' is not known";
    }
    return std::nullopt;
  }
  TerminalDescription description = readLoaded();
  del_curterm(cur_term);
  return description;
}

}  // namespace noctilumen
