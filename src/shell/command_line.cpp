// Reading the command line and the texts it answers with.
#include "shell/command_line.h"

#include <string_view>
#include <utility>

namespace noctilumen {
namespace {

// Turns argv into one CommandLine value and makes the texts for help, version and mistakes; the
// caller does the printing. The first word decides the path in readCommandLine: it is answered
// alone, sends the whole line to readBatchWords, or is refused. A refusal returns at once with its
// message, so the first word that cannot be used is the one reported. The mistake answer here
// means only that a word is no known option, which holds for plain words as well.
CommandLineRequest optionRequest(std::string_view word) {
  if (word == "--keys" || word == "--every") return CommandLineRequest::batch;
  if (word == "--list") return CommandLineRequest::list;
  if (word == "--help" || word == "-h") return CommandLineRequest::help;
  if (word == "--version" || word == "-V") return CommandLineRequest::version;
  return CommandLineRequest::mistake;
}

// A lone "-" is no option: by custom it names standard input, which only --keys reads.
bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

CommandLine request(CommandLineRequest request) {
  CommandLine line;
  line.request = request;
  return line;
}

CommandLine mistake(std::string text) {
  CommandLine line = request(CommandLineRequest::mistake);
  line.mistake = std::move(text);
  return line;
}

// Why `word` cannot stand where it stands: an unknown option, or a word the program does not take.
CommandLine refuse(std::string_view word) {
  // A known option in the wrong place is not called unrecognised: for "--list --help" the message
  // is "unexpected argument '--help'", while "--stars" gives "unrecognised option '--stars'".
  const std::string quoted = "'" + std::string{word} + "'";
  if (looksLikeOption(word) && optionRequest(word) == CommandLineRequest::mistake) {
    return mistake("unrecognised option " + quoted);
  }
  return mistake("unexpected argument " + quoted);
}

// The words of a batch run: --keys and its file, and --every, each at most once.
CommandLine readBatchWords(int argc, const char* const* argv) {
  CommandLine line = request(CommandLineRequest::batch);
  bool haveKeys = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Past this test a word that is not --every can only be --keys, which the branches below rely
    // on.
    if (optionRequest(word) != CommandLineRequest::batch) return refuse(word);
    if (word == "--every") {
      // The flag doubles as the record that --every was already seen, so a second one is refused.
      if (line.everyScreen) return refuse(word);
      line.everyScreen = true;
    } else if (haveKeys) {
      return refuse(word);
    } else if (i + 1 == argc) {
      return mistake("option '--keys' needs a file of keys ('-' for standard input)");
    } else {
      haveKeys = true;
      // The word after --keys is taken as it stands and stepped over, so it never meets the option
      // test: "--keys --every" names a file called "--every" and leaves everyScreen false.
      line.keysFile = argv[++i];
    }
  }
  // The first word was a batch word, so without --keys the line held just --every.
  if (!haveKeys) return mistake("option '--every' goes only with '--keys'");
  return line;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv) {
  // Without this return argv[1] could be null, or lie past the end of argv when argc is 0.
  if (argc <= 1) return request(CommandLineRequest::run);
  const std::string_view first = argv[1];
  const CommandLineRequest asked = optionRequest(first);
  if (asked == CommandLineRequest::mistake) return refuse(first);
  // The batch reader starts again at argv[1], which lets --keys and --every come in either order.
  if (asked == CommandLineRequest::batch) return readBatchWords(argc, argv);
  if (argc > 2) return refuse(argv[2]);
  return request(asked);
}

std::string mistakeText(const std::string& mistake) {
  return "noctilumen: " + mistake + "\nTry 'noctilumen --help'.\n";
}

std::string usageText() {
  return "Usage: noctilumen [--list | --help | --version | --keys FILE [--every]]\n"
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
         "      --keys FILE\n"
         "                 run without a terminal, the keys read from FILE ('-' for\n"
         "                 standard input) as a terminal would send them; print the\n"
         "                 last screen as text and exit with the run's status\n"
         "      --every    with --keys, print every screen the program waited on,\n"
         "                 each after a form feed\n"
         "\n"
         "The actions, keys and exit statuses are described in noctilumen(6).\n";
}

// Starting from a std::string makes each + join text; two literals cannot be added.
std::string versionText() { return std::string{"noctilumen "} + NOCTILUMEN_VERSION + "\n"; }

}  // namespace noctilumen
