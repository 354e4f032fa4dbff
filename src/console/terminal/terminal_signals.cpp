// Signal notes for the terminal face, the terminal restore on a crash, and the ending.
#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace noctilumen {
namespace {

// Signals whose default action ends the process and that may come from outside at any time;
// the last three are not in every system (SIGPOLL is XSI, the others Linux's).
constexpr std::array kTerminationSignals = {
    SIGINT,    SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals the program's own fault may raise: they cannot wait for the next key.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t hangUp = 0;
volatile sig_atomic_t suspendRequest = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resize = 0;

constexpr std::size_t kCrashBytesLimit = 256;
char crashBytes[kCrashBytesLimit];
std::size_t crashByteCount = 0;
termios crashModes{};
volatile sig_atomic_t crashRestoreSet = 0;

struct Installed {
  int signal;
  struct sigaction previous;
};
std::vector<Installed> installedHandlers;
// Found at the start, for the crash path to pass a crash on to (a sanitizer's report).
std::array<struct sigaction, kCrashSignals.size()> previousCrash{};
bool installed = false;
bool stopIgnored = false;

// Every signal that ends the process by default and is answered by a note, real-time ones too.
std::vector<int> notedEndingSignals() {
  std::vector<int> signals(kTerminationSignals.begin(), kTerminationSignals.end());
  signals.push_back(SIGHUP);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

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
      if (terminationSignal == 0) terminationSignal = signal;  // the first decides
      break;
  }
}

std::size_t crashIndex(int signal) {
  return static_cast<std::size_t>(std::find(kCrashSignals.begin(), kCrashSignals.end(), signal) -
                                  kCrashSignals.begin());
}

// Without waiting on a terminal that does not read (every call here is async-signal-safe):
// where the restore does not fit, what the terminal has not read of the program's screen is
// dropped to make room for it.
void writeCrashBytes() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const auto whole = static_cast<ssize_t>(crashByteCount);
  if (write(STDOUT_FILENO, crashBytes, crashByteCount) != whole) {
    tcflush(STDOUT_FILENO, TCOFLUSH);
    const ssize_t ignored = write(STDOUT_FILENO, crashBytes, crashByteCount);
    (void)ignored;
  }
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Runs with the default action already back (SA_RESETHAND). A handler found at the start (a
// sanitizer's) is given the crash next, to report it; otherwise the signal raised again is
// delivered when this returns.
void restoreTerminalAndCrash(int signal, siginfo_t* info, void* context) {
  if (crashRestoreSet) {
    writeCrashBytes();
    tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  }
  const struct sigaction& previous = previousCrash[crashIndex(signal)];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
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

bool isIgnored(int signal) {
  struct sigaction found {};
  sigaction(signal, nullptr, &found);
  return !(found.sa_flags & SA_SIGINFO) && found.sa_handler == SIG_IGN;
}

// Installs `action` for `signal` unless the signal was ignored at the start and `keepIgnored`.
void install(int signal, const struct sigaction& action, bool keepIgnored) {
  if (keepIgnored && isIgnored(signal)) return;
  Installed entry{signal, {}};
  sigaction(signal, &action, &entry.previous);
  installedHandlers.push_back(entry);
}

bool take(volatile sig_atomic_t& note) {
  if (!note) return false;
  note = 0;
  return true;
}

sigset_t setOf(const std::vector<int>& signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void installSignalHandlers() {
  if (installed) return;
  const struct sigaction noted = handlerAction(noteSignal, 0);
  for (int signal : notedEndingSignals()) install(signal, noted, true);
  stopIgnored = isIgnored(SIGTSTP);
  install(SIGTSTP, noted, true);
  install(SIGCONT, noted, false);
  install(SIGWINCH, noted, false);
  struct sigaction crash {};
  crash.sa_sigaction = restoreTerminalAndCrash;
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&crash.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], nullptr, &previousCrash[i]);
    install(kCrashSignals[i], crash, true);
  }
  installed = true;
}

void restoreSignalHandlers() {
  if (!installed) return;
  for (const Installed& entry : installedHandlers)
    sigaction(entry.signal, &entry.previous, nullptr);
  installedHandlers.clear();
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

bool endingSignalNoted() { return terminationSignal != 0 || hangUp != 0; }

sigset_t blockNotedSignals() {
  std::vector<int> signals = notedEndingSignals();
  signals.insert(signals.end(), {SIGTSTP, SIGCONT, SIGWINCH});
  const sigset_t blocked = setOf(signals);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  return previous;
}

void restoreSignalMask(const sigset_t& mask) { sigprocmask(SIG_SETMASK, &mask, nullptr); }

void stopProcess() {
  const struct sigaction defaultStop = handlerAction(SIG_DFL, 0);
  struct sigaction ours {};
  sigaction(SIGTSTP, &defaultStop, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t previous;
  sigprocmask(SIG_UNBLOCK, &stop, &previous);
  // To the whole process group, as the terminal's suspend character sends it: a parent in the
  // same job (a wrapper script, `time`) stops too, and its shell sees the job stopped.
  kill(0, SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

bool stopsAllowed() { return !stopIgnored; }

void setCrashRestore(std::string_view bytes, const termios& modes) {
  crashRestoreSet = 0;
  crashByteCount = std::min(bytes.size(), kCrashBytesLimit);
  std::copy_n(bytes.begin(), crashByteCount, crashBytes);
  crashModes = modes;
  crashRestoreSet = 1;
}

void clearCrashRestore() { crashRestoreSet = 0; }

void holdEndingSignals() {
  const sigset_t held = setOf(notedEndingSignals());
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

int signalEndingTheProcess(int runSignal) {
  if (runSignal != 0) return runSignal;
  if (const int noted = takeTerminationSignal()) return noted;
  sigset_t pending;
  sigpending(&pending);
  for (int signal : notedEndingSignals()) {
    if (signal != SIGHUP && sigismember(&pending, signal) == 1 && !isIgnored(signal)) {
      return signal;
    }
  }
  return 0;
}

void dieOf(int signal) {
  const struct sigaction byDefault = handlerAction(SIG_DFL, 0);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::_Exit(128 + signal);  // not reached: the signal ends the process on its unblocking
}

}  // namespace noctilumen
