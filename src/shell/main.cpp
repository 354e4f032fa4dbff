// Noctilumen's entry point: the command line, the terminal, and the run.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue_listing.h"
#include "console/terminal/terminal_face.h"
#include "console/terminal/terminal_signals.h"
#include "shell/batch_run.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"

namespace {

constexpr int kWriteFailedStatus = 1;
constexpr int kUsageStatus = 2;

// Writes all of `text` to `fd`; the result is 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Nothing is left to tell anyone if standard error itself fails, so its result is not checked.
void complain(const std::string& message) {
  writeAll(STDERR_FILENO, "noctilumen: " + message + "\n");
}

// Prints an answer to standard output. A write that fails is an error with a message. A reader
// that stops early is no error: the default SIGPIPE ends the program silently, as it ends any
// filter; when SIGPIPE is ignored the write fails with EPIPE and the program ends just as
// quietly, with a failing status.
int printAnswer(std::string_view text) {
  const int error = writeAll(STDOUT_FILENO, text);
  if (error == 0) return 0;
  if (error != EPIPE) complain(std::string{"write error: "} + std::strerror(error));
  return kWriteFailedStatus;
}

int runInTerminal() {
  using namespace noctilumen;
  std::string problem;
  std::unique_ptr<ConsoleFace> face = makeTerminalFace(problem);
  if (!face) {
    complain(problem);
    return kUsageStatus;
  }
  const RunOutcome outcome = runProgram(*face);
  face.reset();
  // Ended by a signal, or one came while the terminal was handed back: die of it, as the
  // parent expects, now that the terminal is back.
  if (const int signal = signalEndingTheProcess(outcome.signal)) dieOf(signal);
  return outcome.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace noctilumen;
  const CommandLine commandLine = readCommandLine(argc, argv);
  switch (commandLine.request) {
    case CommandLineRequest::list:
      return printAnswer(catalogueListing());
    case CommandLineRequest::help:
      return printAnswer(usageText());
    case CommandLineRequest::version:
      return printAnswer(versionText());
    case CommandLineRequest::mistake:
      writeAll(STDERR_FILENO, mistakeText(commandLine.mistake));
      return kUsageStatus;
    case CommandLineRequest::batch:
      return runBatch(commandLine);
    case CommandLineRequest::run:
      break;
  }
  return runInTerminal();
}
