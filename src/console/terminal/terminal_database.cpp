// The search for a compiled description: each file's path is made in a buffer on the stack,
// and only when nothing is found are the places asked whether they exist at all.
#include "console/terminal/terminal_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace noctilumen {
namespace {

constexpr std::size_t kLongestType = 255;
constexpr std::size_t kLongestPath = 4096;
constexpr std::string_view kDefaultPlace = "/etc/terminfo";

bool isSearchable(std::string_view type) {
  return !type.empty() && type.size() <= kLongestType && type != "." && type != ".." &&
         type.find_first_of(std::string_view{"/\0", 2}) == std::string_view::npos;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

// Calls `visit` with each place in the order of the search (a place may come twice), until it
// answers true.
template <typename Visit>
bool visitPlaces(std::span<const std::string_view> systemPlaces, Visit&& visit) {
  if (const std::string_view own = environment("TERMINFO"); !own.empty() && visit(own, "")) {
    return true;
  }
  if (const std::string_view home = environment("HOME");
      !home.empty() && visit(home, "/.terminfo")) {
    return true;
  }
  std::string_view list = environment("TERMINFO_DIRS");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (visit(entry.empty() ? kDefaultPlace : entry, "")) return true;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
    if (list.empty() && visit(kDefaultPlace, "")) return true;  // a list ending in ':'
  }
  for (const std::string_view place : systemPlaces) {
    if (visit(place, "")) return true;
  }
  return false;
}

// `place` + `suffix` + "/" + `folder` + "/" + `type`, NUL-ended; false where too long.
bool makePath(std::array<char, kLongestPath>& path, std::string_view place, std::string_view suffix,
              std::string_view folder, std::string_view type) {
  std::size_t at = 0;
  for (const std::string_view part :
       {place, suffix, std::string_view{"/"}, folder, std::string_view{"/"}, type}) {
    if (part.size() >= path.size() - at) return false;
    std::memcpy(path.data() + at, part.data(), part.size());
    at += part.size();
  }
  path[at] = '\0';
  return true;
}

// The bytes of the file at `path` (a regular file: a FIFO or a device gives nothing at once).
std::size_t readFile(const char* path, DescriptionBuffer& buffer) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 0;
  ssize_t got = 0;
  do {
    got = read(fd, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  close(fd);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::optional<CompiledDescription> readFrom(std::string_view place, std::string_view suffix,
                                            std::string_view type, DescriptionBuffer& buffer) {
  constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(type.front());
  const std::array<char, 2> hex = {kHex[first >> 4U], kHex[first & 0xFU]};
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): makePath writes it, NUL included
  std::array<char, kLongestPath> path;
  for (const std::string_view folder :
       {type.substr(0, 1), std::string_view{hex.data(), hex.size()}}) {
    if (!makePath(path, place, suffix, folder, type)) continue;
    const std::size_t size = readFile(path.data(), buffer);
    if (size == 0) continue;
    std::optional<CompiledDescription> description =
        CompiledDescription::parse(std::span<const unsigned char>{buffer.data(), size});
    if (description) return description;
  }
  return std::nullopt;
}

bool isFolder(std::string_view place, std::string_view suffix) {
  std::array<char, kLongestPath> path{};
  if (!makePath(path, place, suffix, ".", "")) return false;
  struct stat status {};
  return stat(path.data(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

DatabaseAnswer findDescription(std::string_view type, DescriptionBuffer& buffer,
                               std::span<const std::string_view> systemPlaces) {
  DatabaseAnswer answer;
  if (isSearchable(type)) {
    visitPlaces(systemPlaces, [&](std::string_view place, std::string_view suffix) {
      answer.description = readFrom(place, suffix, type, buffer);
      return answer.description.has_value();
    });
  }
  answer.databaseFound =
      answer.description.has_value() ||
      visitPlaces(systemPlaces, [](std::string_view place, std::string_view suffix) {
        return isFolder(place, suffix);
      });
  return answer;
}

}  // namespace noctilumen
