// A terminal emulator of the test's own: libvterm on the master side of a pseudo-terminal, the
// program (or a shell) on the other. A test types, resizes, signals and reads what the terminal
// shows, without tmux, and may make the link slow or the terminal deaf to questions. With no
// program started it shows the bytes it is fed, as the painter's tests replay them.
//
// What libvterm models, and so what these tests can see: the screen's cells with their colours,
// the cursor and whether it is shown, the alternate screen (which can be switched off, as a
// multiplexer may do), the cursor's save and restore, and the answers to cursor reports and
// device attributes. It does not reflow lines on a resize (a resize keeps the top left cells), so
// a reflowing terminal is seen only through its effect here: a screen the program must redraw
// whole from an absolute position.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/styled_screen.h"

namespace noctilumen::terminal {

inline constexpr std::chrono::milliseconds kDeadline{10000};

struct TerminalOptions {
  int rows = 25;
  int columns = 80;
  bool alternateScreen = true;
  // Everything the terminal sends the program (keys and answers) arrives this late.
  std::chrono::milliseconds linkDelay{0};
  // Off, the terminal never answers a question (a cursor report, say).
  bool answers = true;
  // Off, the program gets no controlling terminal (as under setsid), so no SIGWINCH either.
  bool controllingTerminal = true;
  // Signals ignored in the program from its start, as nohup ignores SIGHUP.
  std::vector<int> ignoredSignals{};
  // Extra environment, NAME=value; TERM is xterm-256color and LC_ALL C.UTF-8 unless given.
  std::vector<std::string> environment{};
  // Where the program's standard output goes instead of the terminal, if anywhere.
  std::string outputFile{};
  std::string inputFile{};
  // The terminal left non-blocking (O_NONBLOCK on it) by whoever ran before the program.
  bool nonBlocking = false;
};

// How the program ended, as its parent saw it.
struct Ending {
  bool killed = false;
  int number = 0;  // the exit status, or the signal
  bool operator==(const Ending&) const = default;
};
std::string describe(const std::optional<Ending>& ending);
inline Ending exited(int status) { return {false, status}; }
inline Ending killedBy(int signal) { return {true, signal}; }

class EmulatedTerminal {
 public:
  explicit EmulatedTerminal(TerminalOptions options = {});
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  // Shows bytes as if the program had written them.
  void feed(std::string_view bytes);
  // Shows text as if a shell had written it before the program started.
  void showBefore(const std::string& bytes) { feed(bytes); }
  // Starts `argv` on the terminal; the program's modes are recorded first.
  void start(const std::vector<std::string>& argv);
  void type(const std::string& bytes);
  // Both the window and the emulator change size.
  void resize(int rows, int columns);
  // Only the window's size as the kernel reports it: for sizes no emulator should hold.
  void setWindowSize(int rows, int columns) const;
  // The terminal forgets what it showed (its own reset of the screen).
  void eraseBehindTheProgram();
  void signal(int signal);
  pid_t pid() const { return child_; }
  // The terminal stops reading what the program writes (a frozen link, a stopped multiplexer),
  // and later reads on; the waits below go on meanwhile, without reading.
  void stopReading() { reading_ = false; }
  void resumeReading() { reading_ = true; }

  // Pumps the terminal until `ready` holds or the deadline passes.
  bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds deadline = kDeadline);
  bool waitForText(const std::string& text);
  std::optional<Ending> waitForEnding(std::chrono::milliseconds deadline = kDeadline);
  // What the program writes within `wait`, shown and returned; empty when it wrote nothing.
  std::string readFor(std::chrono::milliseconds wait);

  // Row 1 to rows, as UTF-8, trailing blanks cut.
  std::string row(int row) const;
  std::vector<std::string> rows() const;
  std::string dump() const;
  // The cell's character and its foreground as a colour index (-1 for the default).
  std::string glyphAt(int row, int column) const;
  int foregroundAt(int row, int column) const;
  // Every cell with its colours and attributes, in the emulator's size.
  e2e::StyledScreen screen() const;
  int cursorRow() const;     // from 1
  int cursorColumn() const;  // from 1
  bool cursorVisible() const { return cursorVisible_; }
  bool onAlternateScreen() const { return alternate_; }
  // The bytes the terminal has answered with so far (never the typed keys).
  std::size_t answeredBytes() const { return answered_; }
  // The bytes the program has written so far.
  std::size_t writtenBytes() const { return written_; }
  // From now on, every byte the program writes is also appended to `sink` (none: nullptr).
  void keepWrittenIn(std::string* sink) { kept_ = sink; }
  // The terminal's side of the pseudo-terminal, for what a test asks of it directly.
  int master() const { return master_; }
  // The terminal modes before the program started and now.
  const termios& modesBefore() const { return modesBefore_; }
  termios modesNow() const;

 private:
  static void output(const char* bytes, std::size_t length, void* self);
  static int setTermProp(VTermProp property, VTermValue* value, void* self);
  void pump(std::chrono::milliseconds wait) { readFor(wait); }
  void noteEnding();
  void sendDue();
  void send(const std::string& bytes);

  TerminalOptions options_;
  int master_ = -1;
  std::string slaveName_;
  pid_t child_ = -1;
  std::optional<Ending> ending_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool alternate_ = false;
  bool cursorVisible_ = true;
  bool reading_ = true;
  std::size_t answered_ = 0;
  std::size_t written_ = 0;
  std::string* kept_ = nullptr;
  termios modesBefore_{};
  struct Pending {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };
  std::deque<Pending> pending_;
};

// The state letter of a process in /proc ('S', 'R', 'T'...), 0 when it is gone.
char processState(pid_t pid);
// Whether a process is blocked in pselect, the call in which the program waits for input: it
// has then read every byte sent before and looked at the window's size since.
bool blockedInItsWait(pid_t pid);
// The most memory a process has held resident, in kilobytes, from /proc; 0 when it is gone.
long peakKilobytes(pid_t pid);

}  // namespace noctilumen::terminal
