// A run without a terminal: the keys from a file, the screens printed as text.
#pragma once

#include "shell/command_line.h"

namespace noctilumen {

// Runs the program on the keys of `line.keysFile` ("-": standard input) and prints the screen
// it ended on (with `line.everyScreen`, first every screen it waited on, each screen after a
// form feed). The result is the run's exit status; 2 when the keys cannot be read, 1 when the
// screens cannot be written.
int runBatch(const CommandLine& line);

}  // namespace noctilumen
