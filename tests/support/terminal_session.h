// The real program in the emulated terminal, as the benchmarks drive it: started with a
// terminal type, typed to, pasted to, and read until it is quiet or shows a screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "support/emulated_terminal.h"

namespace noctilumen::terminal {

class TerminalSession {
 public:
  // In an 80 by 25 window, with the terminal type given and LC_ALL=C.UTF-8, answering no
  // question.
  TerminalSession(const char* program, const char* term);

  // What the program writes until the terminal has been quiet for a while; also shown.
  std::string readUntilQuiet();
  // Typed at once; what the program writes meanwhile is read, so that neither side blocks.
  void paste(std::string_view keys) { terminal_.type(std::string{keys}); }
  // Where the terminal shows other than `screen`, empty when it shows it.
  std::string differenceFrom(const TextScreen& screen) const;
  // Reads until the terminal shows `screen` and is quiet, or the time is up; the difference
  // left, empty when it shows it.
  std::string awaitScreen(const TextScreen& screen, std::chrono::seconds timeout);
  void resize(int rows, int columns) { terminal_.resize(rows, columns); }

  EmulatedTerminal& terminal() { return terminal_; }
  pid_t pid() const { return terminal_.pid(); }
  std::size_t bytesRead() const { return terminal_.writtenBytes(); }
  int master() const { return terminal_.master(); }

 private:
  EmulatedTerminal terminal_;
};

}  // namespace noctilumen::terminal
