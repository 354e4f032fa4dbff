// Reading the keys, running the program on the batch face, and printing its screens.
#include "shell/batch_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "console/batch_face.h"
#include "console/screen_text.h"
#include "shell/main_cycle.h"

namespace noctilumen {
namespace {

constexpr int kWriteFailedStatus = 1;
constexpr int kUnreadableKeysStatus = 2;

void complain(const std::string& message) {
  std::fprintf(stderr, "noctilumen: %s\n", message.c_str());
}

// The whole of `file`, or nullopt with errno set.
std::optional<std::string> contentsOf(std::FILE* file) {
  std::string bytes;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  if (std::ferror(file)) return std::nullopt;
  return bytes;
}

std::optional<std::string> readKeys(const std::string& name) {
  if (name == "-") return contentsOf(stdin);
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  auto bytes = contentsOf(file);
  const int error = errno;
  std::fclose(file);
  errno = error;
  return bytes;
}

void printScreen(const TextScreen& screen, bool afterFormFeed) {
  if (afterFormFeed) std::fputc('\f', stdout);
  std::fputs(screenText(screen).c_str(), stdout);
}

}  // namespace

int runBatch(const CommandLine& line) {
  const std::optional<std::string> keys = readKeys(line.keysFile);
  if (!keys) {
    complain("cannot read keys from '" + line.keysFile + "': " + std::strerror(errno));
    return kUnreadableKeysStatus;
  }
  BatchFace face(*keys);
  if (line.everyScreen) {
    face.onAnsweredWait = [](const TextScreen& screen) { printScreen(screen, true); };
  }
  const RunOutcome outcome = runProgram(face);
  printScreen(face.finalScreen(), line.everyScreen);
  // A reader that stopped early is no error, as for the listing: EPIPE ends the run quietly.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (errno != EPIPE) complain(std::string{"write error: "} + std::strerror(errno));
    return kWriteFailedStatus;
  }
  return outcome.exitStatus;
}

}  // namespace noctilumen
