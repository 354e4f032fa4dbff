// The compiled format read from bytes made by hand: each section found where the header's sizes
// put it, both widths of numbers, and a file that lies about its sizes or its strings refused
// or read as far as it holds, never past its bytes.
#include "console/terminal/compiled_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noctilumen {
namespace {

constexpr int kShortNumbers = 0432;
constexpr int kLongNumbers = 01036;

// The bytes of a compiled description; `sizes` overrides the header's sizes where given.
struct Crafted {
  int magic = kShortNumbers;
  std::string names = "crafted|made by hand";
  std::vector<std::uint8_t> flags{};
  std::vector<int> numbers{};
  std::vector<int> offsets{};
  std::string table{};
  std::optional<std::vector<int>> sizes{};

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out;
    auto put16 = [&](int value) {
      out.push_back(static_cast<unsigned char>(value & 0xFF));
      out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    };
    const int width = magic == kShortNumbers ? 2 : 4;
    put16(magic);
    const std::vector<int> header = sizes.value_or(
        std::vector<int>{static_cast<int>(names.size() + 1), static_cast<int>(flags.size()),
                         static_cast<int>(numbers.size()), static_cast<int>(offsets.size()),
                         static_cast<int>(table.size())});
    for (const int size : header) put16(size);
    out.insert(out.end(), names.begin(), names.end());
    out.push_back(0);
    out.insert(out.end(), flags.begin(), flags.end());
    if (out.size() % 2 != 0) out.push_back(0);
    for (const int number : numbers) {
      put16(number);
      if (width == 4) put16(number >> 16);
    }
    for (const int offset : offsets) put16(offset);
    out.insert(out.end(), table.begin(), table.end());
    return out;
  }
};

std::optional<CompiledDescription> parsed(const std::vector<unsigned char>& bytes) {
  return CompiledDescription::parse(bytes);
}

// Names of odd length and an odd count of booleans make the alignment byte; the numbers and
// offsets after it are read from the right place.
TEST(CompiledDescription, EachSectionIsReadWhereTheHeaderPutsIt) {
  for (const std::string names : {"odd|names", "even|names"}) {
    SCOPED_TRACE(names);
    Crafted crafted{.names = names,
                    .flags = {1, 0, 1},
                    .numbers = {80, -1, 24, 32767},
                    .offsets = {4, -1, 0, -2},
                    .table = std::string("\x1B[H\0\x1B[2J\0", 9)};
    const std::vector<unsigned char> bytes = crafted.bytes();
    const std::optional<CompiledDescription> description = parsed(bytes);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->flag(0));
    EXPECT_FALSE(description->flag(1));
    EXPECT_TRUE(description->flag(2));
    EXPECT_FALSE(description->flag(3));  // past the booleans
    EXPECT_EQ(description->number(0), 80);
    EXPECT_EQ(description->number(1), -1);
    EXPECT_EQ(description->number(2), 24);
    EXPECT_EQ(description->number(3), 32767);
    EXPECT_EQ(description->number(4), -1);
    EXPECT_EQ(description->text(0), "\x1B[2J");
    EXPECT_EQ(description->text(1), std::nullopt);
    EXPECT_EQ(description->text(2), "\x1B[H");
    EXPECT_EQ(description->text(3), std::nullopt);  // cancelled
    EXPECT_EQ(description->text(4), std::nullopt);
  }
}

// The second magic number holds 32-bit numbers: 65536 pairs, 16777216 colours.
TEST(CompiledDescription, TheLongNumbersAreReadWhole) {
  Crafted crafted{.magic = kLongNumbers,
                  .flags = {1},
                  .numbers = {80, 16777216, 65536, -1, -2},
                  .offsets = {0},
                  .table = std::string("\x1B[H\0", 4)};
  const std::vector<unsigned char> bytes = crafted.bytes();
  const std::optional<CompiledDescription> description = parsed(bytes);
  ASSERT_TRUE(description);
  EXPECT_EQ(description->number(0), 80);
  EXPECT_EQ(description->number(1), 16777216);
  EXPECT_EQ(description->number(2), 65536);
  EXPECT_EQ(description->number(3), -1);
  EXPECT_EQ(description->number(4), -1);
  EXPECT_EQ(description->text(0), "\x1B[H");
}

// Only a boolean stored as 1 is set; a cancelled one (-2) or any other byte is not. Negative
// numbers other than -1 and -2 are absent too.
TEST(CompiledDescription, OddBooleansAndNegativeNumbersAreAbsent) {
  Crafted crafted{.flags = {1, 0xFE, 2, 0x80}, .numbers = {-2, -3, -32768, 0}};
  const std::vector<unsigned char> bytes = crafted.bytes();
  const std::optional<CompiledDescription> description = parsed(bytes);
  ASSERT_TRUE(description);
  EXPECT_TRUE(description->flag(0));
  for (const std::size_t index : {1, 2, 3}) EXPECT_FALSE(description->flag(index)) << index;
  for (const std::size_t index : {0, 1, 2}) EXPECT_EQ(description->number(index), -1) << index;
  EXPECT_EQ(description->number(3), 0);
}

// A string whose offset leaves the table, or that runs to the table's end without its NUL (the
// next byte past the table is a NUL in the file), is absent; the others stay.
TEST(CompiledDescription, AStringOutsideItsTableIsAbsent) {
  Crafted crafted{.offsets = {0, 3, 5, 6, 7, 32767, 4}, .table = std::string("ab\0cd\0ef", 8)};
  std::vector<unsigned char> bytes = crafted.bytes();
  bytes.push_back(0);
  const std::optional<CompiledDescription> description = parsed(bytes);
  ASSERT_TRUE(description);
  EXPECT_EQ(description->text(0), "ab");
  EXPECT_EQ(description->text(1), "cd");
  EXPECT_EQ(description->text(2), "");
  EXPECT_EQ(description->text(3), std::nullopt);  // "ef" without its NUL
  EXPECT_EQ(description->text(4), std::nullopt);  // "f" without its NUL
  EXPECT_EQ(description->text(5), std::nullopt);  // far past the table
  EXPECT_EQ(description->text(6), "d");
}

TEST(CompiledDescription, AFileThatLiesAboutItsSizesIsRefused) {
  const Crafted good{.flags = {1}, .numbers = {80}, .offsets = {0}, .table = std::string("a\0", 2)};
  const std::vector<unsigned char> whole = good.bytes();
  ASSERT_TRUE(parsed(whole));
  const int names = static_cast<int>(good.names.size() + 1);
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"half a header", std::vector<unsigned char>(whole.begin(), whole.begin() + 7)},
      {"one byte short", std::vector<unsigned char>(whole.begin(), whole.end() - 1)},
      {"unknown magic", Crafted{.magic = 0433}.bytes()},
      {"the magic number big-endian", Crafted{.magic = 0x1A01}.bytes()},
      {"negative names", Crafted{.sizes = std::vector<int>{-1, 0, 0, 0, 0}}.bytes()},
      {"negative table", Crafted{.sizes = std::vector<int>{names, 0, 0, 0, -2}}.bytes()},
      {"more strings than held", Crafted{.sizes = std::vector<int>{names, 0, 0, 400, 0}}.bytes()},
      {"a table past the end", Crafted{.sizes = std::vector<int>{names, 0, 0, 0, 32767}}.bytes()},
      {"names over 512 bytes", Crafted{.names = std::string(600, 'x')}.bytes()},
  };
  for (const auto& test : cases) EXPECT_FALSE(parsed(test.bytes)) << test.what;
}

}  // namespace
}  // namespace noctilumen
