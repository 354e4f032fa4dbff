// The terminal database: the compiled description of a terminal type, found where the system's
// terminal library looks for it, in the same order, and read with one read() into a buffer of
// the caller's.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/terminal/compiled_description.h"

namespace noctilumen {

// No compiled description is larger: a larger file is read only as far as this.
inline constexpr std::size_t kLargestDescription = 32768;
using DescriptionBuffer = std::array<unsigned char, kLargestDescription>;

inline constexpr std::array<std::string_view, 3> kSystemPlaces = {"/etc/terminfo", "/lib/terminfo",
                                                                  "/usr/share/terminfo"};

// The places, in order: $TERMINFO; $HOME/.terminfo; each entry of $TERMINFO_DIRS (an empty one
// is /etc/terminfo); the system's places. Within a place the
// description of "xterm" is x/xterm, or else 78/xterm. The first valid one counts. A type that
// could name another path (empty, holding '/' or NUL, "." or "..", over 255 bytes) is not
// looked for.
struct DatabaseAnswer {
  std::optional<CompiledDescription> description;  // viewing the buffer
  bool databaseFound = false;                      // some place of the search is a folder
};
DatabaseAnswer findDescription(std::string_view type, DescriptionBuffer& buffer,
                               std::span<const std::string_view> systemPlaces = kSystemPlaces);

}  // namespace noctilumen
