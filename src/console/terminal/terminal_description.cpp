// The terminal's description read from the terminal database by the program itself: every
// string, flag and number the program uses copied out of the compiled file, found by its index.
#include "console/terminal/terminal_description.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/terminal/capability_text.h"
#include "console/terminal/parameter_expansion.h"
#include "console/terminal/standard_capabilities.h"
#include "console/terminal/terminal_database.h"

namespace noctilumen {
namespace {

constexpr int kAssumedLines = 24;
constexpr int kAssumedColumns = 80;

// LINES or COLUMNS where it holds a whole positive number (decimal, octal or hexadecimal, as
// the terminal library reads it), else -1.
int sizeFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return -1;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 0);
  if (end == text || *end != '\0' || errno != 0 || value <= 0 || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

// The size the terminal library reports for a window it is not asked about: the environment's,
// else the description's, else the size terminals were assumed to have.
int sizeOf(const char* variable, int described, int assumed) {
  const int fromEnvironment = sizeFromEnvironment(variable);
  if (fromEnvironment > 0) return fromEnvironment;
  return described > 0 ? described : assumed;
}

// The types the library refuses, which describe no terminal the face can drive: a generic
// type (a kind, not a terminal) and a hard-copy one.
std::string refusalOf(const CompiledDescription& compiled, const std::string& type) {
  if (compiled.flag(standard_flag::generic.index)) {
    return "the terminal type '" + type + "' is generic, not a terminal's own";
  }
  if (compiled.flag(standard_flag::hardCopy.index)) {
    return "the terminal type '" + type + "' is a hard-copy terminal";
  }
  return {};
}

TerminalDescription copiedOut(const CompiledDescription& compiled) {
  TerminalDescription description;
  for (std::size_t i = 0; i < kCapabilities; ++i) {
    const std::optional<std::string_view> text = compiled.text(kStandardStrings[i].index);
    if (!text) continue;
    std::string bytes = withoutPadding(*text);
    if (i < kParameterisedCapabilities && !expandsSafely(bytes)) continue;
    description.strings[i] = std::move(bytes);
  }
  description.erasesInColour = compiled.flag(standard_flag::erasesInColour.index);
  description.autoMargins = compiled.flag(standard_flag::autoMargins.index);
  description.pendingWrap = compiled.flag(standard_flag::pendingWrap.index);
  description.colours = compiled.number(standard_number::colours.index);
  description.pairs = compiled.number(standard_number::pairs.index);
  description.lineCount =
      sizeOf("LINES", compiled.number(standard_number::lines.index), kAssumedLines);
  description.columnCount =
      sizeOf("COLUMNS", compiled.number(standard_number::columns.index), kAssumedColumns);
  return description;
}

}  // namespace

std::optional<TerminalDescription> readTerminalDescription(const std::string& type,
                                                           std::string& whyNot) {
  DescriptionBuffer buffer;  // NOLINT(cppcoreguidelines-pro-type-member-init): read() fills it
  const DatabaseAnswer answer = findDescription(type, buffer);
  if (!answer.description) {
    whyNot = answer.databaseFound
                 ? "the terminal type '" + type + "' is not known"
                 : "no terminal descriptions were found (is ncurses-base installed?)";
    return std::nullopt;
  }
  whyNot = refusalOf(*answer.description, type);
  if (!whyNot.empty()) return std::nullopt;
  return copiedOut(*answer.description);
}

}  // namespace noctilumen
