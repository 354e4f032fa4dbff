// A program in an 80 by 25 pseudo-terminal of the benchmark's own (TERM=xterm-256color,
// LC_ALL=C.UTF-8), typed to and read from, and seen when it waits for a key.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace noctilumen::bench {

inline constexpr const char* kLimitsTerm = "xterm-256color";

class PtyProgram {
 public:
  // `arguments` from the program's path on.
  explicit PtyProgram(const std::vector<std::string>& arguments);
  // Ends the process with SIGTERM and waits for it.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  // All the program has written so far that has not been taken.
  std::string takeOutput() { return std::exchange(output_, {}); }
  // Until the process waits for a key with `keysRead` bytes of its input read since the mark
  // (when not negative), having written something (when `written`), and the terminal has been
  // quiet since; false when that was not seen within two minutes.
  bool settle(bool written, long long keysRead = -1);
  // Counts the keys read from here on.
  void markKeys();
  // Typed at once; what the program writes meanwhile is read, so that neither side blocks.
  void type(std::string_view keys);

 private:
  bool readSome(int timeoutMilliseconds);

  pid_t pid_ = -1;
  int master_ = -1;
  long long readAtMark_ = 0;
  std::string output_;
};

// The processor time the process has used so far, in nanoseconds.
long long processorNanoseconds(pid_t pid);
std::vector<std::string> joined(std::vector<std::string> front,
                                const std::vector<std::string>& back);

}  // namespace noctilumen::bench
