// The real program in a real terminal: a private tmux server per test, a wrapper shell that
// records the terminal modes before and after the run and the exit status, and the means to
// type, resize, read the screen and wait for what it shows.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_on_path.h"
#include "support/styled_screen.h"

namespace noctilumen::e2e {

inline constexpr std::chrono::milliseconds kDeadline{10000};

struct SessionOptions {
  int width = 80;
  int height = 25;
  std::string locale = "C.UTF-8";
  // TERM as the program sees it; tmux itself draws whatever the program writes.
  std::string terminalType = "tmux-256color";
  // Off, tmux ignores the alternate screen, as a multiplexer may be set to.
  bool alternateScreen = true;
  // The program runs as a job of a job-control shell, which takes the terminal back when the
  // program stops and hands it back (fg) on resumeJob().
  bool jobControl = false;
  // The signals the program starts with ignored, as nohup starts it with SIGHUP ignored.
  bool hangUpIgnored = false;
  // The pane runs an interactive shell (bash, prompt "$ ") instead of the wrapper; the test
  // starts the program by typing its command line (`kProgramCommand`). No ending is recorded.
  bool interactiveShell = false;
  // Bytes the wrapper writes before it starts the program, as a shell's own lines before it.
  std::string shellTextBefore{};
};

// The program's name: the interactive shell finds it through PATH.
inline const std::string kProgramCommand = on_path::programName();

// How the program ended, as its parent saw it: an exit with a status, or death by a signal.
struct Ending {
  bool killed = false;
  int number = 0;  // the exit status, or the signal
  static Ending exited(int status) { return {false, status}; }
  static Ending killedBy(int signal) { return {true, signal}; }
  bool operator==(const Ending&) const = default;
};
void PrintTo(const Ending& ending, std::ostream* out);

// The line the wrapper shell writes once the program has ended: the shell going on.
inline const std::string kShellLine = "shell>";

class TmuxSession {
 public:
  explicit TmuxSession(const SessionOptions& options = {});
  ~TmuxSession();  // NOLINT(bugprone-exception-escape): see the definition
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names: "Enter", "C-z", "F1", "BSpace", or plain characters.
  void sendKeys(const std::vector<std::string>& keys);
  void typeText(const std::string& text);
  void resize(int width, int height);
  // Closes the pane's terminal under the program by a tmux command without arguments:
  // "kill-session", "kill-window" (its only window) or "kill-server".
  void closeTerminal(const std::string& command = "kill-session");
  // Resets the pane's terminal as a terminal's own reset does: the screen is cleared.
  void resetTerminal();

  std::vector<std::string> screen() const;
  StyledScreen styledScreen() const;
  bool waitForScreen(const std::function<bool(const StyledScreen&)>& ready,
                     std::chrono::milliseconds deadline = kDeadline) const;
  // Waits until the text stands on the row (1 to 25), starting in the column when one is given.
  bool waitForRow(int row, const std::string& text, int column = 0) const;
  // Waits until the text stands anywhere in the pane, the lines scrolled off it included.
  bool waitForText(const std::string& text) const;
  // The rows of the screen, for a failure message.
  std::string dump() const;

  // The program's process id, once the wrapper has started it; -1 when it never did.
  int programPid();
  void signalProgram(int signal);
  // Lets the job-control shell bring the stopped program back to the foreground.
  void resumeJob();
  std::optional<Ending> waitForEnding(std::chrono::milliseconds deadline = kDeadline) const;
  // `stty -g` in the pane before the program started and after it ended.
  std::string modesBefore() const;
  std::string modesAfter() const;

 private:
  std::string tmux(const std::vector<std::string>& arguments, bool quiet = false) const;
  std::string path(const std::string& name) const;
  void writeConfiguration(const SessionOptions& options) const;
  void writeWrapper(const SessionOptions& options) const;

  std::string directory_;
  int programPid_ = -1;
  int paneLeader_ = -1;  // the pane's first process, which leads its session
};

// The state letter of a process in /proc ('S', 'R', 'T', 'Z'...), or 0 when it is gone.
char processState(int pid);
// Polls `condition` until it holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = kDeadline);

}  // namespace noctilumen::e2e
