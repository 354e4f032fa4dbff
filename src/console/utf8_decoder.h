// A UTF-8 decoder fed one byte at a time, as the keyboard delivers them. A malformed sequence
// is reported as such, and the byte that showed it malformed starts afresh: nothing typed
// after a bad byte is lost.
#pragma once

#include <cstdint>
#include <vector>

namespace noctilumen {

struct Utf8Unit {
  enum class Kind { character, invalid };
  Kind kind;
  char32_t character;  // 0 for an invalid sequence
  bool operator==(const Utf8Unit&) const = default;
};

class Utf8Decoder {
 public:
  // Appends to `out` what this byte completes: nothing, one unit, or an invalid sequence
  // followed by the unit this byte itself makes.
  void feed(std::uint8_t byte, std::vector<Utf8Unit>& out);
  // Ends a sequence cut short (by a key that is no byte, or by the end of input).
  void interrupt(std::vector<Utf8Unit>& out);
  bool midSequence() const { return remaining_ > 0; }

 private:
  void start(std::uint8_t byte, std::vector<Utf8Unit>& out);
  void reset();

  char32_t partial_ = 0;
  int remaining_ = 0;
  // Bounds of the next continuation byte; the second byte's bounds rule out overlong forms,
  // surrogates and values past U+10FFFF.
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

}  // namespace noctilumen
