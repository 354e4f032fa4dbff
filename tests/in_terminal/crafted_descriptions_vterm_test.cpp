// Terminal descriptions written to harm: strings that would read an integer as an address or
// trap on their arithmetic, absurd numbers. Each is compiled by tic into a folder of the test's
// own, and the real program started on it: it refuses the terminal with its message, or runs,
// and either way ends as it means to and hands the terminal back, never crashing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;

struct Crafted {
  const char* name;
  const char* capabilities;  // terminfo source, on xterm-256color
  bool runs;                 // false: refused at the start
};
void PrintTo(const Crafted& c, std::ostream* out) { *out << c.name; }

// A TERMINFO folder holding the one description, type "crafted"; empty when tic failed.
std::string compiled(const Crafted& c) {
  const std::string folder =
      ::testing::TempDir() + "terminfo-" + c.name + "-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string source = folder + "/crafted.src";
  std::ofstream{source} << "crafted|a hostile terminal,\n\t" << c.capabilities
                        << ",\n\tuse=xterm-256color,\n";
  const std::string command = "TERMINFO=" + folder + " tic -x -o " + folder + " " + source;
  return std::system(command.c_str()) == 0 ? folder : std::string{};
}

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

class CraftedDescription : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedDescription, IsRefusedOrRunsAndNeverCrashes) {
  const Crafted& c = GetParam();
  const std::string folder = compiled(c);
  ASSERT_FALSE(folder.empty()) << "tic could not compile " << c.capabilities;
  EmulatedTerminal terminal({.environment = {"TERMINFO=" + folder, "TERM=crafted"}});
  terminal.start({kProgram});
  if (c.runs) {
    ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
    terminal.type("xxx");
    ASSERT_TRUE(terminal.waitForText("Find a Star")) << terminal.dump();
    terminal.type("14\r");
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(0))) << terminal.dump();
  } else {
    EXPECT_EQ(describe(terminal.waitForEnding()), describe(exited(2))) << terminal.dump();
    EXPECT_TRUE(terminal.waitForText("'crafted'")) << terminal.dump();
  }
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_FALSE(terminal.onAlternateScreen());
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, CraftedDescription,
    testing::Values(
        // Without a cursor address it can use, the program cannot draw at all.
        Crafted{"addressReadAsString", "cup=\\E[%i%p1%s;%p2%sH", false},
        Crafted{"addressLengthOfString", "cup=\\E[%i%p1%l%d;%p2%dH", false},
        Crafted{"addressDividedByARow", "cup=\\E[%p2%p1%/%d;%p2%dH", false},
        Crafted{"addressTooWide", "cup=\\E[%p1%:-99d;%p2%dH", false},
        Crafted{"addressMalformed", "cup=\\E[%p1%d;%p2%", false},
        // The colours' arithmetic traps: the screen is drawn without colours.
        Crafted{"foregroundDividesMinimumByMinusOne",
                "setaf=\\E[%{-2147483647}%{1}%-%{-1}%/%p1%+%dm", true},
        Crafted{"backgroundDividesByZero", "setab=\\E[4%p1%{0}%/%dm", true},
        Crafted{"foregroundReadAsString", "setaf=\\E[3%p1%sm", true},
        // The moves the painter may do without: it takes another way.
        Crafted{"movesReadAsStrings",
                "vpa=\\E[%p1%sd, hpa=\\E[%p1%sG, cuf=\\E[%p1%lC, ech=\\E[%p1%sX, "
                "cub=\\E[%p1%sD, cuu=\\E[%p1%sA, cud=\\E[%p1%sB, rep=%p1%s\\E[%p2%sb",
                true},
        Crafted{"movesDivideByTheirCount",
                "vpa=\\E[%{9}%p1%/%dd, hpa=\\E[%{9}%p1%m%dG, cuf=\\E[%{1}%p1%/%dC, "
                "ech=\\E[%{1}%p1%m%dX",
                true},
        Crafted{"absurdNumbers", "colors#-1, pairs#32767, lines#0, cols#30000, it#-5", true},
        Crafted{"oddLineDrawingPairs", "acsc=qx`", true}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace noctilumen::terminal
