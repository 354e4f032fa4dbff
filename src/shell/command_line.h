// The few command-line words the program understands: --list, --help, --version, and --keys
// with --every for a run without a terminal.
#pragma once

#include <string>

namespace noctilumen {

enum class CommandLineRequest { run, batch, list, help, version, mistake };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::run;
  std::string mistake;       // what is wrong, e.g. "unrecognised option '--stars'"
  std::string keysFile;      // batch: the file of keys, "-" for standard input
  bool everyScreen = false;  // batch: print every screen waited on, not only the last
};

// --list, --help and --version stand alone; --keys FILE may be joined by --every, in either
// order. The first word the program cannot use is the mistake.
CommandLine readCommandLine(int argc, const char* const* argv);
// The lines for standard error after a mistake: the mistake and where to look for help.
std::string mistakeText(const std::string& mistake);
std::string usageText();
std::string versionText();

}  // namespace noctilumen
