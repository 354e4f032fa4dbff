// Word wrapping at blanks.
#include "console/word_wrap.h"

namespace noctilumen {

// Fills lines greedily: each word joins the last line if it fits there with a blank before it, and
// opens a new line otherwise.
std::vector<std::string> wrapWords(std::string_view text, int width) {
  // One empty line from the start keeps back() valid and is the whole result for empty text.
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    std::string& line = lines.back();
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

}  // namespace noctilumen
