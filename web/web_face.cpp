// The calls between the web face and the page's script (web/page/screen.js), and the decoding
// of the page's keys.
#include "web_face.h"

#include <emscripten.h>

#include <vector>

#include "console/cp437.h"

namespace noctilumen {
namespace {

constexpr int kByteBufferSize = 4096;

// The page's script defines these functions on the module object before the program starts.
// Their bodies are JavaScript, which the C++ formatting would spoil.
// clang-format off
EM_JS(void, pageShowScreen,
      (const std::uint32_t* cells, int count, int cursorRow, int cursorColumn, int cursorShown), {
  Module.showScreen(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), cursorRow, cursorColumn,
                    cursorShown !== 0);
});
EM_JS(void, pageBeep, (), { Module.beep(); });
EM_JS(void, pageShowEnd, (int status, const char* lastWords), {
  Module.showEnd(status, UTF8ToString(lastWords));
});
// The bytes the page holds now, at most `size` of them, into `buffer`; 0 when none.
EM_JS(int, pageTakeBytes, (char* buffer, int size), {
  const bytes = Module.takeBytes(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
// Sleeps until the page holds bytes, then takes them as pageTakeBytes does.
EM_ASYNC_JS(int, pageAwaitBytes, (char* buffer, int size), {
  await Module.bytesArrived();
  const bytes = Module.takeBytes(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
// clang-format on

}  // namespace

void WebFace::present() {
  if (screen_ == nullptr) return;
  std::size_t i = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (const Cell& cell : screen_->rowCells(row)) {
      cells_[i++] = static_cast<std::uint32_t>(cp437ToUnicode(cell.code)) |
                    static_cast<std::uint32_t>(cell.colour) << 24;
    }
  }
  pageShowScreen(cells_.data(), static_cast<int>(cells_.size()), screen_->cursorRow(),
                 screen_->cursorColumn(), screen_->cursorVisible() ? 1 : 0);
}

std::string WebFace::nextKey(bool wait) {
  char buffer[kByteBufferSize];
  takeBytes({buffer, static_cast<std::size_t>(pageTakeBytes(buffer, kByteBufferSize))});
  while (wait && keys_.empty()) {
    takeBytes({buffer, static_cast<std::size_t>(pageAwaitBytes(buffer, kByteBufferSize))});
  }
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void WebFace::beep() { pageBeep(); }

void WebFace::showEnd(int exitStatus) const { pageShowEnd(exitStatus, lastWords_.c_str()); }

// Ctrl+Z has no job control to stop in a page: it is dropped.
void WebFace::takeBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  std::vector<DecodedInput> inputs;
  for (char byte : bytes) decoder_.feed(static_cast<std::uint8_t>(byte), inputs);
  decoder_.expire(inputs);
  for (DecodedInput& input : inputs) {
    if (input.kind == DecodedInput::Kind::key) keys_.push_back(std::move(input.key));
  }
}

}  // namespace noctilumen
