// The search for a compiled description: its places in their order, both layouts of a folder,
// type names that could name another path, and a system with no database at all. Each folder
// holds the same type names with a cursor address of its own ("A", "B", ...), which tells which
// folder the description came from.
#include "console/terminal/terminal_database.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/terminal/standard_capabilities.h"
#include "terminal_face/crafted_database.h"

namespace noctilumen {
namespace {

std::string sourcesWithCursorAddress(const std::string& marker) {
  return "probe|a probe," + std::string("\n\tcup=") + marker +
         ",\nvt100|a probe,\n\tcup=" + marker + ",\n";
}

struct Folders {
  std::string a = compiledFolder(sourcesWithCursorAddress("A"));
  std::string b = compiledFolder(sourcesWithCursorAddress("B"));
  std::string c = compiledFolder(sourcesWithCursorAddress("C"));
  std::string hexadecimal = compiledFolder(sourcesWithCursorAddress("H"), Layout::hexadecimal);
  std::string home = homeOf(b);

  // A home folder whose .terminfo is `folder`.
  static std::string homeOf(const std::string& folder) {
    std::string home = compiledFolder("");
    EXPECT_EQ(std::system(("ln -s '" + folder + "' '" + home + "/.terminfo'").c_str()), 0);
    return home;
  }
};

const Folders& folders() {
  static const Folders made;
  return made;
}

// The cursor address of the description found, "none" where none is.
std::string foundMarker(const std::string& type,
                        std::span<const std::string_view> systemPlaces = kSystemPlaces) {
  DescriptionBuffer buffer;
  const DatabaseAnswer answer = findDescription(type, buffer, systemPlaces);
  if (!answer.description) return "none";
  const auto cup = static_cast<std::size_t>(Capability::cursorAddress);
  return std::string(answer.description->text(kStandardStrings[cup].index).value_or("absent"));
}

struct Search {
  const char* what = nullptr;
  std::optional<std::string> terminfo, home, terminfoDirs;
  const char* type = nullptr;
  const char* expected = nullptr;
};

TEST(TerminalDatabase, ThePlacesAreSearchedInTheirOrder) {
  const Folders& f = folders();
  const std::string missing = f.a + "/missing";
  const Search cases[] = {
      {"TERMINFO first", f.a, f.home, f.c, "probe", "A"},
      {"then HOME's .terminfo", missing, f.home, f.c, "probe", "B"},
      {"then TERMINFO_DIRS", std::nullopt, missing, f.c, "probe", "C"},
      {"an empty TERMINFO is none", "", f.home, f.c, "probe", "B"},
      {"TERMINFO_DIRS in its order", std::nullopt, std::nullopt, f.a + ":" + f.c, "probe", "A"},
      {"a missing entry passed", std::nullopt, std::nullopt, missing + ":" + f.c, "probe", "C"},
      // The empty entry is /etc/terminfo alone, which holds no vt100: the system's later
      // folders come after C.
      {"an empty entry", std::nullopt, std::nullopt, ":" + f.c, "vt100", "C"},
      {"before the system's folders", std::nullopt, std::nullopt, f.c, "vt100", "C"},
      {"the hexadecimal layout", f.hexadecimal, std::nullopt, std::nullopt, "probe", "H"},
      {"none of them", missing, missing, missing, "probe", "none"},
  };
  for (const Search& test : cases) {
    SCOPED_TRACE(test.what);
    ScopedEnvironment environment;
    environment.set("TERMINFO", test.terminfo);
    environment.set("HOME", test.home);
    environment.set("TERMINFO_DIRS", test.terminfoDirs);
    EXPECT_EQ(foundMarker(test.type), test.expected);
  }
}

// A type is a file's name, never a path: each of these would reach the folder's probe.
TEST(TerminalDatabase, ATypeThatNamesAnotherPathIsNotLookedFor) {
  const Folders& f = folders();
  const std::string folderName = f.a.substr(f.a.rfind('/') + 1);
  ScopedEnvironment environment;
  environment.set("TERMINFO", f.a);
  environment.set("TERMINFO_DIRS", std::nullopt);
  ASSERT_EQ(foundMarker("probe"), "A");
  for (const std::string& type :
       {"../" + folderName + "/p/probe", std::string("p/../p/probe"), std::string("probe\0x", 7),
        std::string(), std::string("."), std::string(".."), std::string(10000, 'p')}) {
    EXPECT_EQ(foundMarker(type), "none") << type.substr(0, 40);
  }
}

// Where no place of the search is a folder, there is no database, which is told apart from a
// type that is not in it.
TEST(TerminalDatabase, NoDatabaseAtAllIsToldApartFromAnUnknownType) {
  const Folders& f = folders();
  const std::string missing = f.a + "/missing";
  const std::vector<std::string_view> noSystemFolders = {missing};
  ScopedEnvironment environment;
  environment.set("TERMINFO", missing);
  environment.set("HOME", missing);
  environment.set("TERMINFO_DIRS", std::nullopt);
  DescriptionBuffer buffer;
  EXPECT_FALSE(findDescription("probe", buffer, noSystemFolders).databaseFound);
  environment.set("TERMINFO", f.a);
  const DatabaseAnswer answer = findDescription("no-such-type", buffer, noSystemFolders);
  EXPECT_FALSE(answer.description);
  EXPECT_TRUE(answer.databaseFound);
}

}  // namespace
}  // namespace noctilumen
