// The scripted keyboard and the counted beeps of the headless face.
#include "console/headless_face.h"

namespace noctilumen {

HeadlessFace::HeadlessFace(std::string_view script) { typeKeys(script); }

void HeadlessFace::typeKeys(std::string_view script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    // A 0 as the very last byte has no partner and becomes a key of one byte.
    if (script[i] == '\0' && i + 1 < script.size()) {
      keys_.emplace_back(script.substr(i, 2));
      ++i;
    } else {
      keys_.emplace_back(1, script[i]);
    }
  }
}

void HeadlessFace::open(const TextScreen& screen) {
  // Only the address is kept, so the screen must outlive its use here.
  screen_ = &screen;
  open_ = true;
}

std::string HeadlessFace::nextKey(bool wait) {
  // Running before the empty check lets the callback type keys that this same call returns; open
  // must have set the screen first.
  if (wait && onWait) onWait(*screen_);
  if (keys_.empty()) {
    if (wait) throw InputEnded{};
    return {};
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void HeadlessFace::beep() { ++beeps_; }

void HeadlessFace::close(std::string_view lastWords) {
  open_ = false;
  closed_ = true;
  lastWords_ = std::string{lastWords};
}

}  // namespace noctilumen
