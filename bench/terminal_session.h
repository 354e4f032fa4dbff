// The real program in a pseudo-terminal of its own, its bytes fed to an emulated terminal as
// they come: started, typed to, pasted to, and read until it shows a screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "bench/emulated_terminal.h"
#include "console/text_screen.h"

namespace noctilumen::bench {

class TerminalSession {
 public:
  // In an 80 by 25 window, with the terminal type given and LC_ALL=C.UTF-8.
  TerminalSession(const char* program, const char* term,
                  const std::vector<std::string>& arguments = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // What the program writes from its next byte until the terminal has been quiet for a while;
  // also fed on.
  std::string readUntilQuiet();
  // Typed at once; what the program writes meanwhile is read, so that neither side blocks.
  void paste(std::string_view keys);
  // Reads until the terminal shows `screen` and is quiet, or the time is up; the difference
  // left, empty when it shows it.
  std::string awaitScreen(const TextScreen& screen, std::chrono::seconds timeout);
  // Reads until the terminal has been quiet for a while, or the time is up.
  void awaitQuiet(std::chrono::seconds timeout);
  // Every byte the program has written, kept from now on.
  void keepBytes() { kept_.clear(), keeping_ = true; }
  const std::string& keptBytes() const { return kept_; }
  void resize(int rows, int columns);

  EmulatedTerminal& terminal() { return terminal_; }
  pid_t pid() const { return pid_; }
  std::size_t bytesRead() const { return bytesRead_; }
  int master() const { return master_; }

 private:
  bool readSome(int timeoutMilliseconds, std::string* bytes);

  pid_t pid_ = -1;
  int master_ = -1;
  std::size_t bytesRead_ = 0;  // all the program has written
  bool keeping_ = false;
  std::string kept_;
  EmulatedTerminal terminal_;
};

}  // namespace noctilumen::bench
