// Sets the terminal library up for a terminal type's description, without a screen.
#pragma once

namespace noctilumen {

bool setUpTerminalType(const char* type);

}  // namespace noctilumen
