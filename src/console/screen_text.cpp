// The screen's rows as UTF-8 lines.
#include "console/screen_text.h"

#include "console/cp437.h"

namespace noctilumen {

std::string screenText(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string codes = screen.rowText(row);
    // Code 0 shows as a blank too.
    const std::size_t end = codes.find_last_not_of(std::string_view{" \0", 2});
    codes.resize(end == std::string::npos ? 0 : end + 1);
    text += cp437TextToUtf8(codes);
    text += '\n';
  }
  return text;
}

}  // namespace noctilumen
