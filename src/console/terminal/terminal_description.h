// What the terminal database says of a terminal type, for the message when curses cannot start.
#pragma once

#include <string>

namespace noctilumen {

// Why the terminal library could not start on `type`: the type not known, the database missing,
// a hard-copy terminal, or none of these.
std::string whyCursesCannotStart(const std::string& type);

}  // namespace noctilumen
