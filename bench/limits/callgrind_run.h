// A program run under callgrind in the benchmark's pseudo-terminal, its instructions counted
// stretch by stretch: each dump at a wait (callgrind_control -d) closes one, and the count starts
// again from zero.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/limits/pty_program.h"

namespace noctilumen::bench {

class CallgrindRun {
 public:
  explicit CallgrindRun(const std::vector<std::string>& program);
  // Ends the process first (it writes a last part as it ends), then removes every part.
  ~CallgrindRun();
  CallgrindRun(const CallgrindRun&) = delete;
  CallgrindRun& operator=(const CallgrindRun&) = delete;

  PtyProgram& session() { return *session_; }
  // The instructions since the last dump (the start, for the first), -1 if none was written.
  long long dump();

 private:
  std::string file_;
  std::optional<PtyProgram> session_;
  int parts_ = 0;
};

}  // namespace noctilumen::bench
