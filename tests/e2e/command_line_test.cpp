// The binary outside a terminal: its help, its version, a wrong word, and no terminal at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace noctilumen::e2e {
namespace {

struct BinaryRun {
  int status;
  std::string output;  // standard output and standard error, in that order of the shell
};

// Runs the binary with `arguments` (a shell word list) and standard input from /dev/null.
BinaryRun runBinary(const std::string& arguments, const std::string& redirection) {
  const std::string command =
      std::string{"'"} + NOCTILUMEN_BINARY + "' " + arguments + " </dev/null " + redirection;
  FILE* pipe = popen(command.c_str(), "r");
  BinaryRun run{-1, {}};
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const BinaryRun help = runBinary("--help", "2>/dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: noctilumen"), std::string::npos) << help.output;
  const BinaryRun version = runBinary("--version", "2>/dev/null");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "noctilumen 2.0\n");
}

TEST(CommandLine, AWrongWordIsNamedWithTheUsageOnStandardError) {
  const BinaryRun wrong = runBinary("--stars", "2>&1 >/dev/null");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.output.find("'--stars'"), std::string::npos) << wrong.output;
  EXPECT_NE(wrong.output.find("Usage: noctilumen"), std::string::npos) << wrong.output;
}

TEST(CommandLine, WithoutATerminalItSaysSoAndEndsAtOnce) {
  const BinaryRun run = runBinary("", "2>&1 >/dev/null");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("must be a terminal"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace noctilumen::e2e
