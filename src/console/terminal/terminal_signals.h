// The signals a terminal program answers. The handlers only note that a signal came; the
// terminal face acts on the notes between keys. A crash, which cannot wait, puts the terminal
// back from bytes and modes set by the face and then takes its course. A signal that was
// ignored when the program started stays ignored (as under nohup). The ending is decided once:
// from the start of the hand-back on, the signals that end a run are held, and the one that came
// first ends the process once the terminal is back.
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
// A signal whose default ends the process and which the face does not answer otherwise
// (SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE...): the first that came; 0 when none.
int takeTerminationSignal();
bool takeHangUp();
bool takeSuspendRequest();  // SIGTSTP
bool takeContinued();       // SIGCONT
bool takeResize();          // SIGWINCH
// Whether any note waits to be taken.
bool anySignalNoted();
// Whether a note of a signal that ends the run (a hang-up included) waits: the face is to stop
// waiting on the terminal and end.
bool endingSignalNoted();

// Blocks the noted signals and returns the mask before: a check of the notes followed by a
// wait that restores this mask atomically (pselect) cannot miss a signal in between.
sigset_t blockNotedSignals();
void restoreSignalMask(const sigset_t& mask);

// Stops the process's whole group (the foreground job) as the terminal's suspend character
// does; returns once the process is continued. In an orphaned process group the system ignores
// the stop and this returns at once.
void stopProcess();
// False when SIGTSTP was ignored at the start: the program is not to stop then.
bool stopsAllowed();

// What a crash writes to standard output and which modes it sets on standard input; cleared,
// a crash writes nothing (the terminal is already handed over).
void setCrashRestore(std::string_view bytes, const termios& modes);
void clearCrashRestore();

// The hand-back begins: every signal that ends a run is held from now until the process ends,
// so that none is lost and none changes the ending half-way.
void holdEndingSignals();
// The signal the process is to die of, once the terminal is back: the run's own (`runSignal`),
// else the first one that came since; 0 when the run's status stands. A hang-up that comes
// while the program is already ending does not change its status.
int signalEndingTheProcess(int runSignal);
// Dies of `signal` with its default action, as the parent expects of a program it ended.
[[noreturn]] void dieOf(int signal);

}  // namespace noctilumen
