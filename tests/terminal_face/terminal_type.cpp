// The terminal library's description set up apart: its header's names would clash elsewhere.
#include "terminal_face/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace noctilumen {

bool setUpTerminalType(const char* type) {
  int error = 0;
  return setupterm(type, -1, &error) == OK;
}

}  // namespace noctilumen
