// Capability strings without delays, and word wrapping for the face's own message.
#include "console/face_text.h"

#include <charconv>

namespace noctilumen {

std::string withoutPadding(std::string_view capability) {
  std::string bytes;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    // At the last character the compared piece is only one character long, so a closing "$" never
    // matches and is kept.
    if (capability.compare(i, 2, "$<") == 0) {
      const std::size_t close = capability.find('>', i);
      if (close != std::string_view::npos) {
        // The loop's own increment then steps past the ">". A "$<" with no ">" after it is copied
        // as ordinary text.
        i = close;
        continue;
      }
    }
    bytes.push_back(capability[i]);
  }
  return bytes;
}

std::vector<std::string> wrapWords(std::string_view text, int width) {
  // Starting with one empty line keeps back() valid, and an empty text yields one empty line.
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    std::string& line = lines.back();
    // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11, so "world"
    // starts a new line.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.emplace_back(word);
    } else {
      if (!line.empty()) line.push_back(' ');
      line.append(word);
    }
    start = end + 1;
  }
  return lines;
}

std::optional<CursorPosition> findCursorReport(std::string_view bytes) {
  for (std::size_t start = bytes.find("\x1B["); start != std::string_view::npos;
       start = bytes.find("\x1B[", start + 1)) {
    const char* cursor = bytes.data() + start + 2;
    const char* const end = bytes.data() + bytes.size();
    CursorPosition position{};
    auto [afterRow, rowError] = std::from_chars(cursor, end, position.row);
    // The end is tested before the byte is read, so a report cut off after its row is passed over
    // and the search resumes at the next introducer.
    if (rowError != std::errc{} || afterRow == end || *afterRow != ';') continue;
    auto [afterColumn, columnError] = std::from_chars(afterRow + 1, end, position.column);
    if (columnError != std::errc{} || afterColumn == end || *afterColumn != 'R') continue;
    return position;
  }
  return std::nullopt;
}

}  // namespace noctilumen
