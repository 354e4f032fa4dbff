// tic writes the compiled descriptions; the hexadecimal layout is made from its letter layout.
#include "terminal_face/crafted_database.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace noctilumen {
namespace {

// Only the first byte counts: "x" is 0x78 and gives "78". The cast to unsigned char keeps a byte
// above 0x7F at two digits, since a negative char would widen to eight.
std::string hexadecimalOf(const std::string& letter) {
  char name[3];
  std::snprintf(name, sizeof name, "%02x", static_cast<unsigned char>(letter.front()));
  return name;
}

// Every folder made is removed when the test program ends.
class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    for (const std::string& folder : folders_) std::filesystem::remove_all(folder, ignored);
  }
  void add(const std::string& folder) { folders_.push_back(folder); }

 private:
  std::vector<std::string> folders_;
};

void removeAtTheEnd(const std::string& folder) {
  // Built on the first call and shared by every later one; its destructor runs at normal program
  // exit.
  static MadeFolders made;
  made.add(folder);
}

void moveToHexadecimalFolders(const std::filesystem::path& folder) {
  for (const auto& letter : std::filesystem::directory_iterator(folder)) {
    if (!letter.is_directory()) continue;
    const std::filesystem::path hex = folder / hexadecimalOf(letter.path().filename().string());
    std::filesystem::rename(letter.path(), hex);
  }
}

}  // namespace

std::string compiledFolder(std::string_view sources, Layout layout) {
  std::string folder = (std::filesystem::temp_directory_path() / "noctilumen-terms.XXXXXX");
  // mkdtemp replaces the six X's in the string's own buffer, so `folder` then holds the real name.
  if (mkdtemp(folder.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return {};
  }
  // Registered before tic runs, so the folder is removed even when compiling fails.
  removeAtTheEnd(folder);
  const std::string source = folder + "/sources.ti";
  // The temporary stream closes at the end of this statement, so the text is on disk before tic
  // reads it.
  std::ofstream(source) << sources;
  const std::string command = "tic -x -o '" + folder + "' '" + source + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << "tic (ncurses-bin) is needed";
  std::filesystem::remove(source);
  if (layout == Layout::hexadecimal) moveToHexadecimalFolders(folder);
  return folder;
}

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : found_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

void ScopedEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
  // Only the first call for a name records its value: set to "a", then "b", it still goes back to
  // what stood before "a". An empty optional records that it was unset.
  if (!found_.contains(name)) {
    const char* now = std::getenv(name.c_str());
    found_[name] = now == nullptr ? std::nullopt : std::optional<std::string>{now};
  }
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace noctilumen
