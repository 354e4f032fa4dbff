// The terminal face of a build without one: there is no terminal to drive, only --keys.
#include "console/terminal/terminal_face.h"

namespace noctilumen {

std::unique_ptr<ConsoleFace> makeTerminalFace(std::string& error) {
  error = "this build has no terminal face; run it with --keys FILE";
  return nullptr;
}

}  // namespace noctilumen
