// The benchmarks' session: quiet is a while without a byte from the program.
#include "support/terminal_session.h"

namespace noctilumen::terminal {
namespace {

constexpr std::chrono::milliseconds kQuiet{150};
// Every step it is read for writes something: a slow start (a loaded machine, a cold cache)
// must not be taken for a quiet terminal.
constexpr std::chrono::milliseconds kFirstByte{10000};

TerminalOptions optionsFor(const char* term) {
  TerminalOptions options;
  options.environment = {std::string{"TERM="} + term};
  // Deaf to questions, so that the bytes counted are the program's alone.
  options.answers = false;
  return options;
}

}  // namespace

TerminalSession::TerminalSession(const char* program, const char* term,
                                 const std::vector<std::string>& arguments)
    : terminal_(optionsFor(term)) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  terminal_.start(argv);
}

std::string TerminalSession::readUntilQuiet() {
  std::string bytes = terminal_.readFor(kFirstByte);
  if (bytes.empty()) return bytes;
  for (std::string more = terminal_.readFor(kQuiet); !more.empty();
       more = terminal_.readFor(kQuiet))
    bytes += more;
  return bytes;
}

void TerminalSession::awaitQuiet(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && !terminal_.readFor(kQuiet).empty()) {
  }
}

std::string TerminalSession::differenceFrom(const TextScreen& screen) const {
  return differences(screen, terminal_, abilities_);
}

std::string TerminalSession::awaitScreen(const TextScreen& screen, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!terminal_.readFor(kQuiet).empty()) continue;
    if (differenceFrom(screen).empty()) break;
  }
  return differenceFrom(screen);
}

}  // namespace noctilumen::terminal
