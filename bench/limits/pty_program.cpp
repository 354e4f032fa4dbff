// The pseudo-terminal, and a process's state read from /proc.
#include "bench/limits/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace noctilumen::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;
constexpr int kQuietMilliseconds = 30;
// The bound on each settle and, separately, on the wait for the process to end.
constexpr auto kGiveUp = std::chrono::seconds(120);

// One field of a /proc file of the process: the first number after `key`, or the first number.
long long procNumber(pid_t pid, const char* file, const char* key = nullptr) {
  std::ifstream in{"/proc/" + std::to_string(pid) + "/" + file};
  std::string word;
  if (key != nullptr) {
    while (in >> word && word != key) {
    }
  }
  // Stays -1 when the file cannot be opened or the key is not found, since a failed stream leaves
  // the number untouched.
  long long number = -1;
  in >> number;
  return number;
}

// Every byte the process has read, its keys among them.
long long bytesRead(pid_t pid) { return procNumber(pid, "io", "rchar:"); }

bool isTerminal(pid_t pid, unsigned long fd) {
  std::array<char, 64> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  // readlink adds no terminating zero, so the name's length comes from its result. A failed call
  // gives an empty name, which is no terminal.
  const ssize_t size = readlink(link.c_str(), target.data(), target.size() - 1);
  const std::string_view name{target.data(), size > 0 ? static_cast<std::size_t>(size) : 0};
  return name.starts_with("/dev/pts/") || name == "/dev/tty";
}

// Blocked in a read of a terminal or in one of the calls that wait on one: /proc/<pid>/syscall
// names the call a blocked process is in, and says "running" otherwise.
bool waitingForKey(pid_t pid) {
  std::ifstream file{"/proc/" + std::to_string(pid) + "/syscall"};
  long call = -1;
  unsigned long firstArgument = 0;
  // The call number is decimal and its arguments hexadecimal: "0 0x3" is call 0 with first
  // argument 3. The word "running" fails to parse as a number and so means not waiting.
  if (!(file >> call >> std::hex >> firstArgument)) return false;
  if (call == SYS_read) return isTerminal(pid, firstArgument);
  return call == SYS_poll || call == SYS_ppoll || call == SYS_select || call == SYS_pselect6;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& arguments) {
  winsize size{kRows, kColumns, 0, 0};
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    setenv("TERM", kLimitsTerm, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LESSHISTFILE", "-", 1);  // less keeps no history file
    unsetenv("LESS");
    // No search of PATH is made, so the first argument must be a path to the program.
    execv(argv[0], argv.data());
    // Leaves without running the parent's exit handlers or flushing its copied output buffers a
    // second time.
    _exit(127);
  }
  // Without this, type could block on a full input queue while the program blocks on its unread
  // output.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  kill(pid_, SIGTERM);
  const auto end = Clock::now() + kGiveUp;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < end) readSome(10);
  close(master_);
}

// Returns true once the program has read enough, has written if asked to, and waits for a key. A
// negative keysRead skips the count; with a mark of 5000 and 3 keys, the total must reach 5003.
bool PtyProgram::settle(bool written, long long keysRead) {
  const auto end = Clock::now() + kGiveUp;
  while (Clock::now() < end) {
    readSome(0);
    const bool read = keysRead < 0 || bytesRead(pid_) - readAtMark_ >= keysRead;
    if (read && (!written || !output_.empty()) && waitingForKey(pid_)) {
      // Output is drained until 30 milliseconds pass without any, then the wait is checked again,
      // as the program may have moved on meanwhile.
      while (readSome(kQuietMilliseconds)) {
      }
      if (waitingForKey(pid_)) return true;
    }
  }
  std::fprintf(stderr, "limits_bench: %d was not seen waiting for a key\n", pid_);
  return false;
}

// Call this before typing: keys read before the mark are not counted, and settle would wait for
// them until it gives up.
void PtyProgram::markKeys() { readAtMark_ = bytesRead(pid_); }

void PtyProgram::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = write(master_, keys.data(), keys.size());
    if (written > 0) keys.remove_prefix(static_cast<std::size_t>(written));
    // A full queue is retried after up to a millisecond spent draining output; any other error
    // drops the remaining keys.
    if (written < 0 && errno != EAGAIN) return;
    readSome(written > 0 ? 0 : 1);
  }
}

// False means nothing came in time, or the read failed, as it does once the program's side is
// closed.
bool PtyProgram::readSome(int timeoutMilliseconds) {
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMilliseconds) <= 0) return false;
  std::array<char, 65536> buffer{};
  const ssize_t got = read(master_, buffer.data(), buffer.size());
  if (got <= 0) return false;
  output_.append(buffer.data(), static_cast<std::size_t>(got));
  return true;
}

long long processorNanoseconds(pid_t pid) { return procNumber(pid, "schedstat"); }

std::vector<std::string> joined(std::vector<std::string> front,
                                const std::vector<std::string>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

}  // namespace noctilumen::bench
