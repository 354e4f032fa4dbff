// Signal notes for the terminal face, and the terminal restore on a crash.
#include "console/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace noctilumen {
namespace {

// Turns signals into flags that ordinary code collects later, and puts the terminal back when the
// program crashes. noteSignal raises the flags and the take functions lower them;
// blockNotedSignals holds the same signals off while a caller looks at the flags. A crash goes
// another way: its handler restores the terminal only if setCrashRestore has stored the bytes and
// modes beforehand. Installing saves the actions it replaces, and restoring puts those back, so
// the two calls work as a pair.
constexpr std::array kNotedSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A handler may interrupt the main code anywhere: sig_atomic_t is read and written whole, and
// volatile forces a fresh read each time.
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t hangUp = 0;
volatile sig_atomic_t suspendRequest = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resize = 0;

constexpr std::size_t kCrashBytesLimit = 256;
// Static storage, because a crash handler must not allocate memory.
char crashBytes[kCrashBytesLimit];
std::size_t crashByteCount = 0;
termios crashModes{};
volatile sig_atomic_t crashRestoreSet = 0;

std::array<struct sigaction, kNotedSignals.size()> previousNoted{};
std::array<struct sigaction, kCrashSignals.size()> previousCrash{};
bool installed = false;

void noteSignal(int signal) {
  switch (signal) {
    case SIGHUP:
      hangUp = 1;
      break;
    case SIGTSTP:
      suspendRequest = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    case SIGWINCH:
      resize = 1;
      break;
    default:
      // The latest signal wins: SIGINT followed by SIGTERM, with neither taken yet, leaves
      // SIGTERM.
      terminationSignal = signal;
      break;
  }
}

// Runs with the default action already back (SA_RESETHAND); the signal raised again is
// delivered when the handler returns.
void restoreTerminalAndCrash(int signal) {
  if (crashRestoreSet) {
    ssize_t ignored = write(STDOUT_FILENO, crashBytes, crashByteCount);
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  }
  raise(signal);
}

struct sigaction handlerAction(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return action;
}

bool take(volatile sig_atomic_t& note) {
  if (!note) return false;
  note = 0;
  return true;
}

}  // namespace

void installSignalHandlers() {
  // A second installation would save our own handlers as the previous ones, and the handlers first
  // found would be lost.
  if (installed) return;
  const struct sigaction noted = handlerAction(noteSignal, 0);
  for (std::size_t i = 0; i < kNotedSignals.size(); ++i) {
    sigaction(kNotedSignals[i], &noted, &previousNoted[i]);
  }
  const struct sigaction crash = handlerAction(restoreTerminalAndCrash, SA_RESETHAND);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &crash, &previousCrash[i]);
  }
  installed = true;
}

void restoreSignalHandlers() {
  if (!installed) return;
  for (std::size_t i = 0; i < kNotedSignals.size(); ++i) {
    sigaction(kNotedSignals[i], &previousNoted[i], nullptr);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
  }
  installed = false;
}

int takeTerminationSignal() {
  const int signal = terminationSignal;
  terminationSignal = 0;
  return signal;
}

bool takeHangUp() { return take(hangUp); }
bool takeSuspendRequest() { return take(suspendRequest); }
bool takeContinued() { return take(continued); }
bool takeResize() { return take(resize); }

bool anySignalNoted() {
  return terminationSignal || hangUp || suspendRequest || continued || resize;
}

sigset_t blockNotedSignals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : kNotedSignals) sigaddset(&blocked, signal);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  return previous;
}

void restoreSignalMask(const sigset_t& mask) { sigprocmask(SIG_SETMASK, &mask, nullptr); }

void stopProcess() {
  const struct sigaction defaultStop = handlerAction(SIG_DFL, 0);
  struct sigaction ours {};
  // With noteSignal in place SIGTSTP would only raise a flag, so the default action is put in for
  // the stop.
  sigaction(SIGTSTP, &defaultStop, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t previous;
  // A caller may have SIGTSTP blocked, and the raise below would then stay pending instead of
  // stopping the process here.
  sigprocmask(SIG_UNBLOCK, &stop, &previous);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void setCrashRestore(std::string_view bytes, const termios& modes) {
  // Lowered before the data changes and raised after it, as the crash handler uses the data only
  // while the flag is up.
  crashRestoreSet = 0;
  // Bytes past the limit are cut off: of 300 bytes the first 256 are kept.
  crashByteCount = std::min(bytes.size(), kCrashBytesLimit);
  std::copy_n(bytes.begin(), crashByteCount, crashBytes);
  crashModes = modes;
  crashRestoreSet = 1;
}

void clearCrashRestore() { crashRestoreSet = 0; }

}  // namespace noctilumen
