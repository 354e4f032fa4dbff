// Reading the command line and the texts it answers with.
#include "shell/command_line.h"

namespace noctilumen {

CommandLine readCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return {CommandLineRequest::run, {}};
  const std::string_view word = argv[1];
  if (argc == 2 && (word == "--help" || word == "-h")) return {CommandLineRequest::help, {}};
  if (argc == 2 && (word == "--version" || word == "-V")) return {CommandLineRequest::version, {}};
  if (argc > 2 && (word == "--help" || word == "-h" || word == "--version" || word == "-V")) {
    return {CommandLineRequest::mistake, argv[2]};
  }
  return {CommandLineRequest::mistake, std::string{word}};
}

std::string usageText() {
  return "Usage: noctilumen [--help | --version]\n"
         "\n"
         "An interactive star map of the 283 brightest stars for an 80 by 25 colour\n"
         "terminal. Run it without arguments in a terminal of at least 80 columns and\n"
         "25 rows, then choose actions by number from its menu.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n";
}

std::string versionText() { return std::string{"noctilumen "} + NOCTILUMEN_VERSION + "\n"; }

}  // namespace noctilumen
