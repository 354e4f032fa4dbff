// The real program in the emulated terminal, as the benchmarks drive it: started with a
// terminal type, typed to, pasted to, and read until it is quiet or shows a screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"
#include "support/emulated_terminal.h"
#include "support/model_screen.h"

namespace noctilumen::terminal {

class TerminalSession {
 public:
  // In an 80 by 25 window, with the terminal type given and LC_ALL=C.UTF-8, answering no
  // question.
  TerminalSession(const char* program, const char* term,
                  const std::vector<std::string>& arguments = {});

  // What the program writes from its next byte until the terminal has been quiet for a while;
  // also shown.
  std::string readUntilQuiet();
  // Typed at once; what the program writes meanwhile is read, so that neither side blocks.
  void paste(std::string_view keys) { terminal_.type(std::string{keys}); }
  // Reads until the terminal has been quiet for a while, or the time is up.
  void awaitQuiet(std::chrono::seconds timeout);
  // Every byte the program writes, kept from now on.
  void keepBytes() {
    kept_.clear();
    terminal_.keepWrittenIn(&kept_);
  }
  const std::string& keptBytes() const { return kept_; }
  // What the terminal type draws, for the comparisons.
  void setAbilities(TerminalAbilities abilities) { abilities_ = abilities; }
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
  std::string kept_;  // before the terminal, which may write to it until its end
  EmulatedTerminal terminal_;
  TerminalAbilities abilities_;
};

}  // namespace noctilumen::terminal
