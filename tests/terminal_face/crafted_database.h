// Folders of terminal descriptions of a test's own, compiled by tic, and the environment that
// points the search at them, put back as it was at the end of the test.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace noctilumen {

// A new folder holding `sources` (terminfo source text) compiled by tic, in `layout`'s folder
// names: "x/xterm", or else the hexadecimal "78/xterm" (moved there after compiling).
enum class Layout { letter, hexadecimal };
std::string compiledFolder(std::string_view sources, Layout layout = Layout::letter);

// Sets or unsets variables for one test; every one it touched is put back when it goes.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();
  void set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::map<std::string, std::optional<std::string>> found_;
};

}  // namespace noctilumen
