// The terminal database asked alone, apart from the face: its header defines every capability's
// name as a macro.
#include "console/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace noctilumen {

std::string whyCursesCannotStart(const std::string& type) {
  int status = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &status) == OK) {
    del_curterm(cur_term);
    return "the terminal library could not start on the terminal (type '" + type + "')";
  }
  if (cur_term != nullptr) del_curterm(cur_term);  // kept even of a type refused (hard copy)
  if (status == -1) return "no terminal descriptions were found (is ncurses-base installed?)";
  if (status == 1) return "the terminal type '" + type + "' is a hard-copy terminal";
  return "the terminal type '" + type + "' is not known";
}

}  // namespace noctilumen
