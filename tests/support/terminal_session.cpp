// The benchmarks' session: quiet is a while without a byte from the program.
#include "support/terminal_session.h"

#include "support/model_screen.h"

namespace noctilumen::terminal {
namespace {

constexpr std::chrono::milliseconds kQuiet{150};

TerminalOptions optionsFor(const char* term) {
  TerminalOptions options;
  options.environment = {std::string{"TERM="} + term};
  // Deaf to questions, so that the bytes counted are the program's alone.
  options.answers = false;
  return options;
}

}  // namespace

TerminalSession::TerminalSession(const char* program, const char* term)
    : terminal_(optionsFor(term)) {
  terminal_.start({program});
}

std::string TerminalSession::readUntilQuiet() {
  std::string bytes;
  for (std::string more = terminal_.readFor(kQuiet); !more.empty();
       more = terminal_.readFor(kQuiet)) {
    bytes += more;
  }
  return bytes;
}

std::string TerminalSession::differenceFrom(const TextScreen& screen) const {
  return differences(screen, terminal_);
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
