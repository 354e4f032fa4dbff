// The terminal face: shows the screen model in the terminal the program was started in and
// reads the keys typed there.
//
// How the terminal is handed back, whatever ends the run. Quit and a break (Ctrl+C at a line,
// or while the window is too small) end through `close` with the program's last words: the
// terminal's modes as they were found, the cursor shown, the attributes reset, and the words
// once on the screen the user is left with (the program's screen erased and the words written
// after leaving an alternate screen, left in place where the program's own screen stays; no
// question is asked of the terminal, see terminal_handback.h). Input ending (the terminal
// closing, a hang-up) and every signal from outside whose default ends a process end through
// `close` without words. The signal handlers only note a signal; the face acts on the note
// between keys and unwinds to the shell, and `main` then dies of the same signal with its
// default action, so that the parent sees what it would have seen without handlers. A terminal
// that stops reading is waited for, blocking or not; an ending signal cuts that wait short, and
// the hand-back then writes only what the terminal takes within a deadline (terminal_output.h),
// so that the run ends within a second whatever the terminal does. From the
// start of `close` the ending signals are held, so that the ending is decided once, after the
// hand-back. A signal ignored at the start stays ignored. A crash cannot unwind: its handler
// writes the same restore bytes, puts the found modes back, and passes the crash on to a handler
// found at the start (a sanitizer's report) or to its default course.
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
