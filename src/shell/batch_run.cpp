// Reading the keys, running the program on the batch face, and printing its screens.
#include "shell/batch_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "console/batch_face.h"
#include "console/screen_text.h"
#include "shell/main_cycle.h"

namespace noctilumen {
namespace {

constexpr int kWriteFailedStatus = 1;
constexpr int kUnreadableKeysStatus = 2;

// Ends a batch run at once, wherever it is: the keys cannot be read or the screens written.
struct RunStopped {
  int status;
  std::string message;  // empty: the run ends quietly
};

void complain(const std::string& message) {
  std::fprintf(stderr, "noctilumen: %s\n", message.c_str());
}

// The file of keys, read as the run takes them; "-" is standard input.
class KeyFile {
 public:
  explicit KeyFile(std::string name)
      : name_(std::move(name)),
        fd_(name_ == "-" ? STDIN_FILENO : ::open(name_.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw unreadable();
  }
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;
  ~KeyFile() {
    if (name_ != "-") ::close(fd_);
  }

  std::size_t read(char* buffer, std::size_t size) const {
    for (;;) {
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw unreadable();
    }
  }

 private:
  RunStopped unreadable() const {
    return {kUnreadableKeysStatus,
            "cannot read keys from '" + name_ + "': " + std::strerror(errno)};
  }

  std::string name_;
  int fd_;
};

// Prints screens to standard output, each as soon as it is made: a screen that cannot be
// written stops the run.
class ScreenPrinter {
 public:
  void print(const TextScreen& screen, bool afterFormFeed) {
    text_.clear();
    if (afterFormFeed) text_ += '\f';
    texts_.append(screen, text_);
    if (std::fwrite(text_.data(), 1, text_.size(), stdout) != text_.size()) throw writeError();
  }
  static void finish() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw writeError();
  }

 private:
  // A reader that stopped early is no error, as for the listing: EPIPE ends the run quietly.
  static RunStopped writeError() {
    return {kWriteFailedStatus,
            errno == EPIPE ? std::string{} : std::string{"write error: "} + std::strerror(errno)};
  }

  ScreenTexts texts_;
  std::string text_;  // kept from screen to screen, so that its memory is taken once
};

int runOnKeys(const CommandLine& line) {
  const KeyFile keys(line.keysFile);
  BatchFace face([&keys](char* buffer, std::size_t size) { return keys.read(buffer, size); });
  ScreenPrinter printer;
  if (line.everyScreen) {
    face.onAnsweredWait = [&printer](const TextScreen& screen) { printer.print(screen, true); };
  }
  const RunOutcome outcome = runProgram(face);
  printer.print(face.finalScreen(), line.everyScreen);
  ScreenPrinter::finish();
  return outcome.exitStatus;
}

}  // namespace

int runBatch(const CommandLine& line) {
  try {
    return runOnKeys(line);
  } catch (const RunStopped& stop) {
    if (!stop.message.empty()) complain(stop.message);
    return stop.status;
  }
}

}  // namespace noctilumen
