// The batch face's keys, decoded from the file's bytes, and the screen it keeps.
#include "console/batch_face.h"

#include <cstdint>
#include <vector>

#include "console/key_decoding.h"

namespace noctilumen {

BatchFace::BatchFace(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<DecodedInput> inputs;
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), inputs);
  decoder.expire(inputs);  // nothing follows the last byte: an Escape there is the Escape key
  for (DecodedInput& input : inputs) {
    if (input.kind == DecodedInput::Kind::key) keys_.push_back(std::move(input.key));
  }
}

std::string BatchFace::nextKey(bool wait) {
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
