// A run without a terminal: the keys from a file, the screens printed as text.
#pragma once

#include "shell/command_line.h"

namespace noctilumen {

// Runs the program on the keys of `line.keysFile` ("-": standard input) and prints the screen
// it ended on (with `line.everyScreen`, first every screen it waited on, each screen after a
// form feed). The keys are read as the run takes them, and each screen is written as soon as
// it is made. The result is the run's exit status, or 2 when the keys cannot be read and 1 when
// a screen cannot be written: either ends the run at once, with its message.
int runBatch(const CommandLine& line);

}  // namespace noctilumen
