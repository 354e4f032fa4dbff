// The program's reading of the terminal database against the system's terminal library, which
// reads the same files: for every description installed, each string, flag and number the
// program uses; the types it refuses; and the window's size that LINES and COLUMNS give.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/terminal/standard_capabilities.h"
#include "console/terminal/terminal_database.h"
#include "console/terminal/terminal_description.h"
#include "terminal_face/crafted_database.h"

// The library's header defines every capability's name as a macro: it comes last, and the two
// names this file uses for its own are taken back.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#undef columns
#undef lines

namespace noctilumen {
namespace {

// The library's description of `type`, set up on a descriptor that is no terminal, so that
// the window's size it reports is the environment's or the description's.
int setUpOnNoTerminal(const std::string& type, int& status) {
  const int notATerminal = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int result = setupterm(type.c_str(), notATerminal, &status);
  close(notATerminal);
  return result;
}

// The library's answer for `type`, its description let go at the end.
struct LibraryDescription {
  int status = 0;
  int result;

  explicit LibraryDescription(const std::string& type) : result{setUpOnNoTerminal(type, status)} {}
  LibraryDescription(const LibraryDescription&) = delete;
  LibraryDescription& operator=(const LibraryDescription&) = delete;
  ~LibraryDescription() {
    if (cur_term != nullptr) del_curterm(cur_term);
  }
  static bool loaded() { return cur_term != nullptr; }
};

std::optional<std::string> libraryString(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is its answer for no string's name
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
  return std::string(value);
}

std::set<std::string> installedTypes() {
  std::set<std::string> types;
  for (const std::string_view place : kSystemPlaces) {
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator(place, error)) {
      if (!folder.is_directory()) continue;
      for (const auto& file : std::filesystem::directory_iterator(folder.path(), error)) {
        if (!file.is_directory()) types.insert(file.path().filename().string());
      }
    }
  }
  return types;
}

// The system's own descriptions only.
void searchTheSystemAlone(ScopedEnvironment& environment) {
  environment.set("TERMINFO", std::nullopt);
  environment.set("HOME", std::nullopt);
  environment.set("TERMINFO_DIRS", std::nullopt);
  environment.set("LINES", std::nullopt);
  environment.set("COLUMNS", std::nullopt);
}

// The library's own names for the indices of the program's table.
TEST(TerminalLibraryComparison, EveryIndexNamesTheCapabilityInTheLibrarysOrder) {
  for (const StandardCapability& string : kStandardStrings) {
    EXPECT_STREQ(strnames[string.index], string.name);
  }
  for (const StandardCapability& flag :
       {standard_flag::autoMargins, standard_flag::pendingWrap, standard_flag::generic,
        standard_flag::hardCopy, standard_flag::erasesInColour}) {
    EXPECT_STREQ(boolnames[flag.index], flag.name);
  }
  for (const StandardCapability& number : {standard_number::columns, standard_number::lines,
                                           standard_number::colours, standard_number::pairs}) {
    EXPECT_STREQ(numnames[number.index], number.name);
  }
}

void expectSameAsTheLibrary(const std::string& type, const CompiledDescription& compiled) {
  for (const StandardCapability& string : kStandardStrings) {
    const std::optional<std::string_view> ours = compiled.text(string.index);
    EXPECT_EQ(ours ? std::optional<std::string>(*ours) : std::nullopt, libraryString(string.name))
        << type << " " << string.name;
  }
  for (const StandardCapability& flag :
       {standard_flag::autoMargins, standard_flag::pendingWrap, standard_flag::generic,
        standard_flag::hardCopy, standard_flag::erasesInColour}) {
    EXPECT_EQ(compiled.flag(flag.index), tigetflag(flag.name) > 0) << type << " " << flag.name;
  }
  for (const StandardCapability& number : {standard_number::colours, standard_number::pairs}) {
    EXPECT_EQ(compiled.number(number.index), tigetnum(number.name)) << type << " " << number.name;
  }
}

// Every installed description, as the library reads it and as the program does; whether the
// program takes it, and the size it assumes for a window that gives none.
TEST(TerminalLibraryComparison, EveryInstalledDescriptionReadsAsTheLibraryReadsIt) {
  ScopedEnvironment environment;
  searchTheSystemAlone(environment);
  const std::set<std::string> types = installedTypes();
  ASSERT_GT(types.size(), 30U) << "ncurses-base is needed";
  std::size_t longNumbers = 0;
  for (const std::string& type : types) {
    const LibraryDescription library(type);
    DescriptionBuffer buffer;
    const DatabaseAnswer answer = findDescription(type, buffer);
    if (!library.loaded()) {
      // The library lets go of a generic type that cannot place the cursor (ibm327x).
      EXPECT_TRUE(!answer.description || answer.description->flag(standard_flag::generic.index))
          << type;
      continue;
    }
    ASSERT_TRUE(answer.description) << type;
    expectSameAsTheLibrary(type, *answer.description);
    if (buffer[0] == 036) ++longNumbers;  // the second magic number, 01036
    std::string whyNot;
    const std::optional<TerminalDescription> ours = readTerminalDescription(type, whyNot);
    EXPECT_EQ(ours.has_value(), library.result == OK) << type << ": " << whyNot;
    if (!ours) continue;
    EXPECT_EQ(ours->lineCount, tigetnum("lines")) << type;
    EXPECT_EQ(ours->columnCount, tigetnum("cols")) << type;
  }
  EXPECT_GT(longNumbers, 0U) << "no description with 32-bit numbers was compared";
}

// Descriptions of the test's own beside installed ones: the library's answer decides which are
// taken; the reasons are the program's.
TEST(TerminalLibraryComparison, TheTypesRefusedAreTheLibrarysWithTheirReasons) {
  ScopedEnvironment environment;
  searchTheSystemAlone(environment);
  environment.set("TERMINFO",
                  compiledFolder("gen-able|generic that can place the cursor and clear,\n"
                                 "\tgn, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,\n"
                                 "gen-down|generic that can move down, go home and clear,\n"
                                 "\tgn, cud1=^J, home=\\E[H, clear=\\E[H\\E[J,\n"
                                 "gen-bare|generic and nothing else,\n\tgn, cols#80,\n"
                                 "gen-printer|generic and hard copy,\n\tgn, hc,\n"
                                 "printer|hard copy with a cursor,\n"
                                 "\thc, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,\n"));
  const struct {
    const char* type;
    const char* why;  // empty where taken
  } cases[] = {
      {"vt100", ""},
      {"dumb", ""},
      {"lpr", "the terminal type 'lpr' is a hard-copy terminal"},
      {"tty33", "the terminal type 'tty33' is a hard-copy terminal"},
      {"printer", "the terminal type 'printer' is a hard-copy terminal"},
      {"gen-able", "the terminal type 'gen-able' is generic, not a terminal's own"},
      {"gen-down", "the terminal type 'gen-down' is generic, not a terminal's own"},
      {"gen-bare", "the terminal type 'gen-bare' is generic, not a terminal's own"},
      {"gen-printer", "the terminal type 'gen-printer' is generic, not a terminal's own"},
      {"no-such-type", "the terminal type 'no-such-type' is not known"},
      {"p/../printer", "the terminal type 'p/../printer' is not known"},
  };
  for (const auto& test : cases) {
    std::string whyNot;
    const bool taken = readTerminalDescription(test.type, whyNot).has_value();
    EXPECT_EQ(taken, LibraryDescription(test.type).result == OK) << test.type;
    EXPECT_EQ(whyNot, test.why) << test.type;
  }
}

// The size for a window that gives none: LINES and COLUMNS where they hold a whole positive
// number, else the description's (30 by 100 here), else 24 by 80.
TEST(TerminalLibraryComparison, LinesAndColumnsAreReadAsTheLibraryReadsThem) {
  ScopedEnvironment environment;
  searchTheSystemAlone(environment);
  environment.set("TERMINFO", compiledFolder("sized|a size,\n\tlines#30, cols#100, cr=\\r,\n"
                                             "unsized|no size,\n\tcr=\\r,\n"));
  const struct {
    std::optional<std::string> value;
    int sized = 0, unsized = 0;
  } cases[] = {
      {std::nullopt, 30, 24},
      {"40", 40, 40},
      {"0x20", 32, 32},
      {"010", 8, 8},
      {" +7", 7, 7},
      {"0", 30, 24},
      {"-5", 30, 24},
      {"x", 30, 24},
      {"12 ", 30, 24},
      {"", 30, 24},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 30, 24},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.value.value_or("(unset)"));
    environment.set("LINES", test.value);
    environment.set("COLUMNS", test.value);
    const int sizedColumns = test.sized == 30 ? 100 : test.sized;
    const int unsizedColumns = test.unsized == 24 ? 80 : test.unsized;
    for (const auto& [type, lines, columns] :
         {std::tuple{"sized", test.sized, sizedColumns},
          std::tuple{"unsized", test.unsized, unsizedColumns}}) {
      std::string whyNot;
      const std::optional<TerminalDescription> ours = readTerminalDescription(type, whyNot);
      ASSERT_TRUE(ours) << whyNot;
      EXPECT_EQ(ours->lineCount, lines) << type;
      EXPECT_EQ(ours->columnCount, columns) << type;
      const LibraryDescription library(type);
      EXPECT_EQ(tigetnum("lines"), lines) << type;
      EXPECT_EQ(tigetnum("cols"), columns) << type;
    }
  }
}

}  // namespace
}  // namespace noctilumen
