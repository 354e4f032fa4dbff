// The description of a terminal type, read as the face reads it, for the painter's tests.
#pragma once

#include "console/terminal/terminal_description.h"

namespace noctilumen {

// Fails the test when the type is not known (ncurses-base is needed).
const TerminalDescription& descriptionOf(const char* type);

}  // namespace noctilumen
