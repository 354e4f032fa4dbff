// The signals a terminal program answers. The handlers only note that a signal came; the
// terminal face acts on the notes between keys. A crash, which cannot wait, puts the terminal
// back from bytes and modes captured at start-up and then takes its default course.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace noctilumen {

// Installs the handlers without SA_RESTART, so a blocked wait for a key returns on a signal.
// The handlers found are kept and put back by restoreSignalHandlers.
void installSignalHandlers();
void restoreSignalHandlers();

// Each note is cleared by taking it.
int takeTerminationSignal();  // SIGINT, SIGTERM or SIGQUIT; 0 when none came
bool takeHangUp();
bool takeSuspendRequest();  // SIGTSTP
bool takeContinued();       // SIGCONT
bool takeResize();          // SIGWINCH
// Whether any note waits to be taken.
bool anySignalNoted();

// Blocks the noted signals and returns the mask before: a check of the notes followed by a
// wait that restores this mask atomically (ppoll) cannot miss a signal in between.
sigset_t blockNotedSignals();
void restoreSignalMask(const sigset_t& mask);

// Stops the process as the default action of SIGTSTP does; returns once it is continued. In
// an orphaned process group the system ignores the stop and this returns at once.
void stopProcess();

// What a crash writes to standard output and which modes it sets on standard input.
void setCrashRestore(std::string_view bytes, const termios& modes);
void clearCrashRestore();

}  // namespace noctilumen
