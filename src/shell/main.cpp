// Noctilumen's entry point: the command line, the terminal, and the run.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "console/terminal_face.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"

int main(int argc, char** argv) {
  using namespace noctilumen;
  const CommandLine commandLine = readCommandLine(argc, argv);
  switch (commandLine.request) {
    case CommandLineRequest::help:
      std::cout << usageText();
      return 0;
    case CommandLineRequest::version:
      std::cout << versionText();
      return 0;
    case CommandLineRequest::mistake:
      std::cerr << "noctilumen: unrecognised argument '" << commandLine.mistake << "'\n"
                << usageText();
      return 2;
    case CommandLineRequest::run:
      break;
  }

  std::string problem;
  std::unique_ptr<ConsoleFace> face = makeTerminalFace(problem);
  if (!face) {
    std::cerr << "noctilumen: " << problem << '\n';
    return 2;
  }
  const RunOutcome outcome = runProgram(*face);
  face.reset();
  if (outcome.signal != 0) {
    // Ended by a signal: die of it, as the parent expects, now that the terminal is back.
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.exitStatus;
}
