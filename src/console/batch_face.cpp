// The batch face's keys, decoded from the file's bytes a piece at a time, and the screen it
// keeps.
#include "console/batch_face.h"

#include <utility>

namespace noctilumen {
namespace {

// Large enough that reading costs little beside the run, small enough that the keys of one
// piece take little memory (some 40 bytes each).
constexpr std::size_t kPieceSize = std::size_t{16} * 1024;

}  // namespace

BatchFace::BatchFace(KeyBytesReader read) : read_(std::move(read)), piece_(kPieceSize) {
  readUntilAKeyWaits();
}

void BatchFace::readUntilAKeyWaits() {
  while (keys_.empty() && !inputEnded_) {
    const std::size_t count = read_(piece_.data(), piece_.size());
    inputEnded_ = count == 0;
    // The pieces are one burst: only the input's end ends a key begun at a piece's last byte.
    decodeBurst(decoder_, {piece_.data(), count}, inputEnded_ ? BurstEnd::closed : BurstEnd::open,
                [this](std::string key) { keys_.push_back(std::move(key)); });
  }
}

std::string BatchFace::nextKey(bool wait) {
  readUntilAKeyWaits();
  if (keys_.empty()) {
    if (wait) throw InputEnded{};
    return {};
  }
  if (wait && onAnsweredWait && screen_ != nullptr) onAnsweredWait(*screen_);
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void BatchFace::close(std::string_view) {
  if (screen_ != nullptr) finalScreen_ = *screen_;
}

}  // namespace noctilumen
