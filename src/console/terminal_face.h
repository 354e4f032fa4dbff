// The terminal face: shows the screen model in the terminal the program was started in and
// reads the keys typed there.
//
// How the terminal is handed back, whatever ends the run. Quit and a break (Ctrl+C at a line,
// or while the window is too small) end through `close` with the program's last words: the
// terminal's modes as they were found, the cursor shown, the attributes reset, and the words
// once on the screen the user is left with (written again after leaving an alternate screen,
// left in place where the program's own screen stays). Input ending (the terminal closing, a
// hang-up) and SIGINT, SIGTERM or SIGQUIT from outside end through `close` without words. The
// signal handlers only note a signal; the face acts on the note between keys and unwinds to the
// shell, and `main` then raises the same signal again with its default action, so that the
// parent sees the program die of it, as it would have without handlers. A crash cannot unwind:
// its handler writes restore bytes captured at start-up, puts the found modes back, and lets the
// signal take its course.
#pragma once

#include <memory>
#include <string>

#include "console/console_face.h"

namespace noctilumen {

// The face for the terminal on standard input and output. Returns nullptr, with the reason in
// `error`, when there is no terminal there or it cannot be driven; the terminal is left
// untouched then.
std::unique_ptr<ConsoleFace> makeTerminalFace(std::string& error);

}  // namespace noctilumen
