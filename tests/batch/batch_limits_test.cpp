// The binary with --keys at its limits: an input far larger than its memory, read as the run
// takes it, and screens that cannot be written, which end the run at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace noctilumen::batch {
namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch directory, removed with everything in it at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/noctilumen-limits-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

struct PipedRun {
  int status = -1;
  long peakKilobytes = 0;  // the child's largest resident set
  std::string out;
};

// Runs `--keys -` with `write` handing its standard input to a pipe; the output goes to a file
// in `directory`.
template <typename Writer>
PipedRun runOnPipe(const std::filesystem::path& directory, Writer write) {
  PipedRun run;
  const std::string out = (directory / "out").string();
  int ends[2];
  if (pipe(ends) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    close(ends[1]);
    if (freopen(out.c_str(), "wb", stdout) == nullptr) _exit(127);
    execl(NOCTILUMEN_BINARY, NOCTILUMEN_BINARY, "--keys", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  // The child may end before it has read everything: the parent sees EPIPE, not SIGPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  write(ends[1]);
  close(ends[1]);
  std::signal(SIGPIPE, previous);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  run.out = contentsOf(out);
  return run;
}

// 100 MB: a title the terminal might send, 96 MB long, which no key is and the run reads past;
// then 4 million keys the menu's question ignores (byte 0, Ctrl+2); then Quit. Whole, or as
// keys taken all at once, the input would need hundreds of megabytes.
TEST(BatchLimits, AHundredMegabytesOfKeysFromAPipeTakeLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory would be counted";
#endif
  constexpr std::size_t kPiece = 1 << 16;
  const ScratchDirectory directory;
  const PipedRun run = runOnPipe(directory.path(), [](int fd) {
    const std::string title(kPiece, 't');
    const std::string ignored(kPiece, '\0');
    if (!writeAll(fd, "xy\x1b]0;")) return;
    for (int i = 0; i < 96 * 16; ++i) {
      if (!writeAll(fd, title)) return;
    }
    if (!writeAll(fd, "\x07z")) return;
    for (int i = 0; i < 4 * 16; ++i) {
      if (!writeAll(fd, ignored)) return;
    }
    writeAll(fd, "14\r");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(17, '\n') + "Program finished.\n" + std::string(7, '\n'));
  EXPECT_LT(run.peakKilobytes, 8 * 1024);
}

// The input is a file of a million keys (byte 0: any key at "Press any key", ignored in a
// question), each wait's screen to a full device. The run stops at the first screen that cannot
// be written, most of the file unread: the shell reads what is left from the same open file.
TEST(BatchLimits, AScreenThatCannotBeWrittenEndsTheRunAtOnce) {
  const ScratchDirectory directory;
  std::ofstream(directory.path() / "keys", std::ios::binary) << std::string(1 << 20, '\0');
  const std::string command = "cd '" + directory.path().string() + "' && { '" + NOCTILUMEN_BINARY +
                              "' --keys - --every >/dev/full 2>err; echo $? >status; wc -c "
                              ">unread; } <keys";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(contentsOf(directory.path() / "status"), "1\n");
  EXPECT_EQ(contentsOf(directory.path() / "err"),
            "noctilumen: write error: No space left on device\n");
  EXPECT_GT(std::stol(contentsOf(directory.path() / "unread")), 1 << 19);
}

}  // namespace
}  // namespace noctilumen::batch
