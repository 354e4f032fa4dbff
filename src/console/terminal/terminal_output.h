// The face's writes to the terminal. A terminal that takes its bytes slowly, or not at all for a
// while (a frozen link, a stopped multiplexer, Ctrl+S in the terminal), is waited for, whether
// it was left blocking or non-blocking; an ending signal cuts the wait short. The hand-back at
// the end then writes what the terminal takes within a deadline and drops the rest: the program
// ends within a second whatever the terminal does.
#pragma once

#include <string_view>

namespace noctilumen {

class TerminalOutput {
 public:
  explicit TerminalOutput(int fd) : fd_(fd) {}

  // Writes all of `bytes`, waiting while the terminal takes none. False, with the rest
  // unwritten, when the terminal is gone or an ending signal is noted (the run is ending).
  bool write(std::string_view bytes);
  // The last of the program's screen, as far as the terminal takes it before a deadline.
  void writeLastPaint(std::string_view bytes);
  // The bytes that hand the terminal back, as far as the terminal takes them before a deadline.
  // Where the terminal did not take everything before, the bytes it has not read yet are
  // dropped first, a character cut short among them, so that the hand-back itself finds room.
  void handBack(std::string_view bytes) const;
  // A write was given up half-way: the terminal holds part of it, and the painter is wrong
  // about what it shows.
  bool stalled() const { return stalled_; }

 private:
  int fd_;
  bool stalled_ = false;  // a write was given up: the terminal holds part of it, unread
};

}  // namespace noctilumen
