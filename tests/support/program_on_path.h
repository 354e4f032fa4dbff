// The program as a test types it at a shell: by its name, found through PATH, so that the
// command line is short wherever the build folder lies. Its full path could wrap on the
// 80-column screen, and its blanks would split it into words.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace noctilumen::on_path {

// NOCTILUMEN_BINARY is the program's full path, as the build defines it for the test.
inline std::string programName() {
  return std::filesystem::path{NOCTILUMEN_BINARY}.filename().string();
}

// The search path with the program's folder first.
inline std::string searchPath() {
  const char* path = std::getenv("PATH");
  return std::filesystem::path{NOCTILUMEN_BINARY}.parent_path().string() + ":" +
         (path != nullptr ? path : "/usr/bin:/bin");
}

}  // namespace noctilumen::on_path
