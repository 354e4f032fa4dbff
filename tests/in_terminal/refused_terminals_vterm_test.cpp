// Terminal types the program cannot draw on are refused before a byte is written to the
// terminal, with a message that names the reason and the usage status, 2: a name no description
// can have, a hard-copy terminal (from a description of the test's own), an unknown name. In the
// sanitizer build the refusal leaks nothing either, or the status would be the leak checker's 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;

// A folder of terminal descriptions holding one hard-copy printer, compiled by tic.
std::string descriptionsWithAPrinter() {
  std::string folder = ::testing::TempDir() + "noctilumen-refused-terminfo";
  const std::string source = folder + ".src";
  std::ofstream(source) << "printer|a hard-copy terminal,\n\thc, os, cols#132,\n"
                           "\tbel=^G, cr=\\r, cud1=\\n, ind=\\n,\n";
  const std::string command = "tic -o '" + folder + "' '" + source + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return folder;
}

struct Refusal {
  const char* name;
  std::string type;
  std::string message;
};
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedTerminal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedTerminal, IsRefusedWithItsReasonAndTheUsageStatus) {
  EmulatedTerminal terminal(
      {.environment = {"TERM=" + GetParam().type, "TERMINFO=" + descriptionsWithAPrinter()}});
  terminal.start({kProgram});
  EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(2)));
  EXPECT_TRUE(terminal.waitForText("noctilumen: " + GetParam().message)) << terminal.dump();
  EXPECT_EQ(terminal.dump().find("SUMMARY"), std::string::npos) << terminal.dump();
  EXPECT_EQ(terminal.cursorRow(), 2) << "one line of message, nothing else\n" << terminal.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Types, RefusedTerminal,
    ::testing::Values(
        Refusal{"HardCopy", "printer", "the terminal type 'printer' is a hard-copy terminal"},
        Refusal{"Unknown", "no-such-terminal", "the terminal type 'no-such-terminal' is not known"},
        // Longer than any file name: the terminal library would blame a missing database.
        Refusal{"TenThousandCharacters", std::string(10000, 'x'),
                "the terminal type in TERM (10000 characters) is not known"}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::terminal
