// The test's own environment handed to a child, without what would change how the program or
// its terminal behaves: the locale, a size override, a terminal type or multiplexer the tests
// may themselves run in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// POSIX declares environ in no header: the program does (glibc's <unistd.h> also may).
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace noctilumen::testing {

// Every variable but those named, LANG and the LC_ ones.
inline std::vector<std::string> inheritedEnvironmentWithout(
    std::initializer_list<std::string_view> names) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable{*entry};
    const std::string_view name = variable.substr(0, variable.find('='));
    bool dropped = name == "LANG" || name.starts_with("LC_");
    for (const std::string_view unwanted : names) dropped = dropped || name == unwanted;
    if (!dropped) environment.emplace_back(variable);
  }
  return environment;
}

}  // namespace noctilumen::testing
