// Byte-at-a-time UTF-8 decoding with the bounds of well-formed sequences.
#include "console/utf8_decoder.h"

namespace noctilumen {
namespace {

// Builds characters from UTF-8 bytes across calls, keeping the bits so far, the count of bytes
// still due and the range allowed for the next one. feed hands a byte to start when no sequence is
// open, and otherwise checks it against that range.
constexpr Utf8Unit invalidUnit() { return {Utf8Unit::Kind::invalid, 0}; }
constexpr Utf8Unit characterUnit(char32_t c) { return {Utf8Unit::Kind::character, c}; }

}  // namespace

void Utf8Decoder::feed(std::uint8_t byte, std::vector<Utf8Unit>& out) {
  if (remaining_ == 0) {
    start(byte, out);
    return;
  }
  if (byte < low_ || byte > high_) {
    out.push_back(invalidUnit());
    reset();
    // E2 followed by 41 gives an invalid unit and then the letter A.
    start(byte, out);
    return;
  }
  // Each continuation byte adds six bits: C3 A9 gives 3 shifted to C0, then C0 | 29 = E9.
  partial_ = (partial_ << 6) | (byte & 0x3Fu);
  // A narrowed range holds for the second byte only.
  low_ = 0x80;
  high_ = 0xBF;
  if (--remaining_ == 0) out.push_back(characterUnit(partial_));
}

void Utf8Decoder::interrupt(std::vector<Utf8Unit>& out) {
  if (remaining_ == 0) return;
  out.push_back(invalidUnit());
  reset();
}

void Utf8Decoder::start(std::uint8_t byte, std::vector<Utf8Unit>& out) {
  if (byte < 0x80) {
    out.push_back(characterUnit(byte));
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    partial_ = byte & 0x1Fu;
    remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    partial_ = byte & 0x0Fu;
    remaining_ = 2;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    partial_ = byte & 0x07u;
    remaining_ = 3;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    // A stray continuation byte, an overlong lead (C0, C1) or a lead past U+10FFFF.
    out.push_back(invalidUnit());
  }
}

void Utf8Decoder::reset() {
  partial_ = 0;
  remaining_ = 0;
  low_ = 0x80;
  high_ = 0xBF;
}

}  // namespace noctilumen
