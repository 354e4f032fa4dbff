// The terminal face: shows the screen model in the terminal the program was started in and
// reads the keys typed there.
#pragma once

#include <memory>
#include <string>

#include "console/console_face.h"

namespace noctilumen {

// The face for the terminal on standard input and output. Returns nullptr, with the reason in
// `error`, when there is no terminal there or it cannot be driven.
std::unique_ptr<ConsoleFace> makeTerminalFace(std::string& error);

}  // namespace noctilumen
