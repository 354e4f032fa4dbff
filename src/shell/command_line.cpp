// Reading the command line and the texts it answers with.
#include "shell/command_line.h"

#include <string_view>

namespace noctilumen {
namespace {

CommandLineRequest optionRequest(std::string_view word) {
  if (word == "--list") return CommandLineRequest::list;
  if (word == "--help" || word == "-h") return CommandLineRequest::help;
  if (word == "--version" || word == "-V") return CommandLineRequest::version;
  return CommandLineRequest::mistake;
}

// A lone "-" is no option: by custom it names standard input, which the program does not read.
bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

// Why `word` cannot stand where it stands: an unknown option, or a word the program does not take.
CommandLine refuse(std::string_view word) {
  const std::string quoted = "'" + std::string{word} + "'";
  if (looksLikeOption(word) && optionRequest(word) == CommandLineRequest::mistake) {
    return {CommandLineRequest::mistake, "unrecognised option " + quoted};
  }
  return {CommandLineRequest::mistake, "unexpected argument " + quoted};
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return {CommandLineRequest::run, {}};
  const std::string_view first = argv[1];
  if (optionRequest(first) == CommandLineRequest::mistake) return refuse(first);
  if (argc > 2) return refuse(argv[2]);
  return {optionRequest(first), {}};
}

std::string mistakeText(const std::string& mistake) {
  return "noctilumen: " + mistake + "\nTry 'noctilumen --help'.\n";
}

std::string usageText() {
  return "Usage: noctilumen [--list | --help | --version]\n"
         "\n"
         "An interactive map of the 283 brightest stars for a colour terminal of 80 by 25\n"
         "(80 by 24 hides one row). Run it without arguments; after the title screens,\n"
         "pick an action from the menu by its number and Enter (14 quits). At \"Press any\n"
         "key to continue\" any key goes on; Ctrl+C while a question waits for its answer\n"
         "ends the program.\n"
         "\n"
         "      --list     print the star catalogue and exit: number, magnitude,\n"
         "                 constellation, scientific and common name, right ascension\n"
         "                 in hours and minutes (6h 45.1m) and declination in degrees\n"
         "                 and minutes of arc (-16d 43')\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "The actions, keys and exit statuses are described in noctilumen(6).\n";
}

std::string versionText() { return std::string{"noctilumen "} + NOCTILUMEN_VERSION + "\n"; }

}  // namespace noctilumen
