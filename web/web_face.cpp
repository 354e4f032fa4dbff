// The calls between the web face and the page's script (web/page/screen.js), and the decoding
// of the page's keys.
#include "web_face.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "console/cp437.h"

namespace noctilumen {
namespace {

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
// At most `size` of the bytes the page holds, into `buffer`, from one piece the page was sent
// (a key, or a paste); `*wholeEnd` set to 1 when they end that piece. Returns how many.
EM_JS(int, pageTakeBytes, (char* buffer, int size, int* wholeEnd), {
  const taken = Module.takeBytes(size);
  HEAPU8.set(taken.bytes, buffer);
  HEAP32[wholeEnd >> 2] = taken.wholeEnd ? 1 : 0;
  return taken.bytes.length;
});
// Whether the program has run long enough since the page last had a turn.
EM_JS(int, pageTurnDue, (), { return Module.turnDue() ? 1 : 0; });
// Sleeps until the page has had a turn.
EM_ASYNC_JS(void, pageGiveTurn, (), { await Module.giveTurn(); });
// Sleeps until the page holds bytes; the program is waiting with no key queued.
EM_ASYNC_JS(void, pageAwaitBytes, (), { await Module.bytesArrived(); });
// clang-format on

// The most bytes taken at a time; the queue's room decides how many fewer.
constexpr std::size_t kByteBatch = 512;

}  // namespace

std::string WebFace::nextKey(bool wait) {
  bool paintDue = screen_ != nullptr;
  for (;;) {
    if (pageTurnDue() != 0) pageGiveTurn();
    takeWaitingBytes();
    if (!queue_.empty()) return queue_.pop();
    // No key waits: the screen the user will see now. A key already typed would replace it at
    // once, so a paste paints only where it stops.
    if (paintDue) paint();
    paintDue = false;
    if (queue_.takeBeep()) pageBeep();
    if (!wait) return {};
    pageAwaitBytes();
  }
}

void WebFace::close(std::string_view lastWords) {
  if (screen_ != nullptr) paint();
  lastWords_ = std::string{lastWords};
}

void WebFace::showEnd(int exitStatus) const { pageShowEnd(exitStatus, lastWords_.c_str()); }

void WebFace::paint() {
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

void WebFace::takeWaitingBytes() {
  std::array<char, kByteBatch> buffer{};
  for (;;) {
    const std::size_t room = std::min(buffer.size(), queue_.bytesToRead(0));
    if (room == 0) return;  // the rest waits in the page until keys are taken
    int wholeEnd = 0;
    const int count = pageTakeBytes(buffer.data(), static_cast<int>(room), &wholeEnd);
    if (count == 0 && wholeEnd == 0) return;
    takeBytes({buffer.data(), static_cast<std::size_t>(count)}, wholeEnd != 0);
  }
}

// The page sends each key whole, so an Escape at the end of one is the Escape key, not the
// start of a sequence. Ctrl+Z has no job control to stop in a page: it is dropped.
void WebFace::takeBytes(std::string_view bytes, bool wholeKeys) {
  decodeBurst(decoder_, bytes, wholeKeys ? BurstEnd::closed : BurstEnd::open,
              [this](std::string key) { queue_.push(std::move(key)); });
}

}  // namespace noctilumen
