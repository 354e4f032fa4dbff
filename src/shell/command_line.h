// The few command-line words the program understands: --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace noctilumen {

enum class CommandLineRequest { run, help, version, mistake };

struct CommandLine {
  CommandLineRequest request;
  std::string mistake;  // the word that was not understood
};

CommandLine readCommandLine(int argc, const char* const* argv);
std::string usageText();
std::string versionText();

}  // namespace noctilumen
