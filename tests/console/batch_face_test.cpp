// The batch face's keys: read as the run takes them, a key whole wherever the reads divide it,
// and the end of the input as the end of the keys.
#include "console/batch_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "console/keys.h"

namespace noctilumen {
namespace {

// Gives `bytes`, at most `perRead` at each read, and counts what it has given.
class ScriptedReader {
 public:
  ScriptedReader(std::string bytes, std::size_t perRead)
      : bytes_(std::move(bytes)), perRead_(perRead) {}

  std::size_t read(char* buffer, std::size_t size) {
    const std::size_t count = std::min({size, perRead_, bytes_.size() - given_});
    std::memcpy(buffer, bytes_.data() + given_, count);
    given_ += count;
    return count;
  }
  std::size_t given() const { return given_; }

 private:
  std::string bytes_;
  std::size_t perRead_;
  std::size_t given_ = 0;
};

BatchFace faceOn(ScriptedReader& reader) {
  return BatchFace([&reader](char* buffer, std::size_t size) { return reader.read(buffer, size); });
}

TEST(BatchFace, KeysAreReadAsTheRunTakesThem) {
  constexpr std::size_t kInput = 8 << 20;
  ScriptedReader reader(std::string(kInput, 'a'), kInput);
  BatchFace face = faceOn(reader);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(face.nextKey(true), "a");
  // A piece of the input beyond the keys taken, never the whole of it.
  EXPECT_LT(reader.given(), std::size_t{1} << 20);
}

TEST(BatchFace, AKeyDividedBetweenReadsIsOneKeyAndTheEndOfTheInputEndsTheLast) {
  ScriptedReader reader("\x1B[1;5A\xC3\xA9\x1B", 1);
  BatchFace face = faceOn(reader);
  EXPECT_EQ(face.nextKey(true), keys::extended(141));  // Ctrl+Up
  EXPECT_EQ(face.nextKey(false), "\x82");              // e acute
  EXPECT_EQ(face.nextKey(true), "\x1B");
  EXPECT_EQ(face.nextKey(false), "");
  EXPECT_THROW(face.nextKey(true), InputEnded);
}

}  // namespace
}  // namespace noctilumen
