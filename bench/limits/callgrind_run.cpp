// Callgrind's dumps, read for their summary line.
#include "bench/limits/callgrind_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace noctilumen::bench {

// The member order in the header matters: file_ is built before session_, whose arguments use it.
// The benchmark's own process id keeps simultaneous runs apart.
CallgrindRun::CallgrindRun(const std::vector<std::string>& program)
    : file_{"/tmp/limits_bench." + std::to_string(getpid()) + ".callgrind"},
      session_{std::in_place, joined({"/usr/bin/valgrind", "--tool=callgrind", "--dump-instr=no",
                                      "--callgrind-out-file=" + file_},
                                     program)} {}

CallgrindRun::~CallgrindRun() {
  session_.reset();
  std::remove(file_.c_str());
  for (int part = 1; part <= parts_; ++part) {
    std::remove((file_ + "." + std::to_string(part)).c_str());
  }
}

long long CallgrindRun::dump() {
  const std::string command =
      "callgrind_control -d " + std::to_string(session_->pid()) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  // Counted before the file is read, so the destructor removes the part even without a summary.
  // The third dump is read from the name ending in .3.
  ++parts_;
  std::ifstream in{file_ + "." + std::to_string(parts_)};
  std::string line;
  while (std::getline(in, line)) {
    // The prefix is 9 characters long, so the number starts at offset 9.
    if (line.starts_with("summary: ")) return std::atoll(line.c_str() + 9);
  }
  return -1;
}

}  // namespace noctilumen::bench
