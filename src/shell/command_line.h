// The few command-line words the program understands: --list, --help and --version.
#pragma once

#include <string>

namespace noctilumen {

enum class CommandLineRequest { run, list, help, version, mistake };

struct CommandLine {
  CommandLineRequest request;
  std::string mistake;  // what is wrong, e.g. "unrecognised option '--stars'"
};

// The program takes at most one word; the first word it cannot use is the mistake.
CommandLine readCommandLine(int argc, const char* const* argv);
// The lines for standard error after a mistake: the mistake and where to look for help.
std::string mistakeText(const std::string& mistake);
std::string usageText();
std::string versionText();

}  // namespace noctilumen
