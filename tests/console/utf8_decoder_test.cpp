// The UTF-8 decoder from byte tables: well-formed characters of every length, and malformed
// sequences reported without losing the bytes that follow them.
#include "console/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace noctilumen {
namespace {

constexpr Utf8Unit ch(char32_t c) { return {Utf8Unit::Kind::character, c}; }
// Units are compared whole, so an invalid one must carry code 0. The kind alone tells it from the
// character ch(0).
constexpr Utf8Unit bad{Utf8Unit::Kind::invalid, 0};

struct Utf8Case {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<Utf8Unit> expected;
  bool leftMidSequence = false;
};

// The caller owns the decoder, so a sequence begun in one call can go on in the next, and its
// state can be asked for afterwards.
std::vector<Utf8Unit> decodeAll(const std::vector<std::uint8_t>& bytes, Utf8Decoder& decoder) {
  std::vector<Utf8Unit> units;
  for (std::uint8_t byte : bytes) decoder.feed(byte, units);
  return units;
}

TEST(Utf8Decoder, DecodesByteTables) {
  // A valid start cut short is one invalid unit however many bytes it had: E2 98 then 'x' gives
  // one, then the 'x'. A byte that cannot follow its lead ends the sequence and is judged afresh:
  // in E0 80 80 the lead is reported, then each 80 as a stray, making three. An unfinished
  // sequence at the end reports nothing yet.
  const std::vector<Utf8Case> cases = {
      {"ascii", {'A', 'z', 0x00, 0x7F}, {ch('A'), ch('z'), ch(0), ch(0x7F)}},
      {"two bytes", {0xC3, 0xA9}, {ch(U'é')}},
      {"smallest two-byte", {0xC2, 0x80}, {ch(0x80)}},
      {"three bytes", {0xE2, 0x98, 0xBA}, {ch(U'☺')}},
      {"smallest three-byte", {0xE0, 0xA0, 0x80}, {ch(0x800)}},
      {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, {ch(U'\U0001F600')}},
      {"largest", {0xF4, 0x8F, 0xBF, 0xBF}, {ch(0x10FFFF)}},
      {"characters in a row", {'a', 0xC3, 0xA9, 'b'}, {ch('a'), ch(U'é'), ch('b')}},
      {"stray continuation", {0x80, 'a'}, {bad, ch('a')}},
      {"cut short by ascii", {0xC3, 'a'}, {bad, ch('a')}},
      {"three-byte cut after two", {0xE2, 0x98, 'x'}, {bad, ch('x')}},
      {"cut short by a new lead", {0xE2, 0xC3, 0xA9}, {bad, ch(U'é')}},
      {"overlong lead C0", {0xC0, 0x80, 'a'}, {bad, bad, ch('a')}},
      {"overlong lead C1", {0xC1, 0xBF}, {bad, bad}},
      {"overlong three-byte", {0xE0, 0x80, 0x80}, {bad, bad, bad}},
      {"surrogate", {0xED, 0xA0, 0x80, 'a'}, {bad, bad, bad, ch('a')}},
      {"last before surrogates", {0xED, 0x9F, 0xBF}, {ch(0xD7FF)}},
      {"overlong four-byte", {0xF0, 0x80, 0x80, 0x80}, {bad, bad, bad, bad}},
      {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {bad, bad, bad, bad}},
      {"lead F5", {0xF5, 'a'}, {bad, ch('a')}},
      {"bytes FE FF", {0xFE, 0xFF, 'a'}, {bad, bad, ch('a')}},
      {"incomplete at the end", {'a', 0xF0, 0x9F}, {ch('a')}, true},
  };
  for (const Utf8Case& test : cases) {
    SCOPED_TRACE(test.name);
    Utf8Decoder decoder;
    EXPECT_EQ(decodeAll(test.bytes, decoder), test.expected);
    EXPECT_EQ(decoder.midSequence(), test.leftMidSequence);
  }
}

TEST(Utf8Decoder, InterruptReportsASequenceCutShortAndStartsAfresh) {
  Utf8Decoder decoder;
  std::vector<Utf8Unit> units = decodeAll({0xE2, 0x98}, decoder);
  decoder.interrupt(units);
  EXPECT_EQ(units, std::vector<Utf8Unit>{bad});
  EXPECT_FALSE(decoder.midSequence());
  // BA would have completed E2 98 as one character. After the interrupt it is a stray
  // continuation, which proves that the two earlier bytes were dropped.
  EXPECT_EQ(decodeAll({0xBA, 0xC3, 0xA9}, decoder), (std::vector<Utf8Unit>{bad, ch(U'é')}));

  // With no sequence pending, an interrupt adds no unit.
  std::vector<Utf8Unit> none;
  decoder.interrupt(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace noctilumen
