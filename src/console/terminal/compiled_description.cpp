// The compiled format: a header of six little-endian 16-bit integers (the magic number, the
// sizes of the names, the booleans, the numbers, the string offsets and the string table), the
// names, one byte per boolean, a byte that brings the numbers to an even offset, the numbers
// (16-bit, or 32-bit under the second magic number), one 16-bit offset per string into the
// table, and the table. Anything after it (the user-defined capabilities) the program does not
// read.
#include "console/terminal/compiled_description.h"

#include <cstdint>
#include <cstring>

namespace noctilumen {
namespace {

constexpr unsigned kMagicShortNumbers = 0432;
constexpr unsigned kMagicLongNumbers = 01036;
constexpr std::size_t kHeaderBytes = 12;
constexpr int kLongestNames = 512;
constexpr std::uint8_t kTrue = 1;  // a cancelled boolean is stored as -2

int shortAt(const unsigned char* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

int longAt(const unsigned char* at) {
  const std::uint32_t bits =
      static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
      (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::optional<CompiledDescription> CompiledDescription::parse(
    std::span<const unsigned char> bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  const unsigned char* header = bytes.data();
  const auto magic = static_cast<unsigned>(shortAt(header)) & 0xFFFFU;
  if (magic != kMagicShortNumbers && magic != kMagicLongNumbers) return std::nullopt;
  const int names = shortAt(header + 2);
  const int flags = shortAt(header + 4);
  const int numbers = shortAt(header + 6);
  const int offsets = shortAt(header + 8);
  const int table = shortAt(header + 10);
  if (names < 0 || names > kLongestNames || flags < 0 || numbers < 0 || offsets < 0 || table < 0) {
    return std::nullopt;
  }
  CompiledDescription description{bytes};
  description.numberWidth_ = magic == kMagicShortNumbers ? 2 : 4;
  std::size_t at = kHeaderBytes + static_cast<std::size_t>(names);
  description.flags_ = at;
  description.flagCount_ = static_cast<std::size_t>(flags);
  at += description.flagCount_;
  at += at % 2;  // the header is of even length: the names and booleans decide
  description.numbers_ = at;
  description.numberCount_ = static_cast<std::size_t>(numbers);
  at += description.numberCount_ * description.numberWidth_;
  description.offsets_ = at;
  description.offsetCount_ = static_cast<std::size_t>(offsets);
  at += description.offsetCount_ * 2;
  description.table_ = at;
  description.tableSize_ = static_cast<std::size_t>(table);
  at += description.tableSize_;
  if (at > bytes.size()) return std::nullopt;
  return description;
}

bool CompiledDescription::flag(std::size_t index) const {
  return index < flagCount_ && bytes_[flags_ + index] == kTrue;
}

int CompiledDescription::number(std::size_t index) const {
  if (index >= numberCount_) return -1;
  const unsigned char* at = bytes_.data() + numbers_ + index * numberWidth_;
  const int value = numberWidth_ == 2 ? shortAt(at) : longAt(at);
  return value < 0 ? -1 : value;
}

std::optional<std::string_view> CompiledDescription::text(std::size_t index) const {
  if (index >= offsetCount_) return std::nullopt;
  const int offset = shortAt(bytes_.data() + offsets_ + index * 2);
  if (offset < 0 || static_cast<std::size_t>(offset) >= tableSize_) return std::nullopt;
  const char* start = reinterpret_cast<const char*>(bytes_.data() + table_) + offset;
  const std::size_t room = tableSize_ - static_cast<std::size_t>(offset);
  const void* end = std::memchr(start, '\0', room);
  if (end == nullptr) return std::nullopt;
  return std::string_view{start, static_cast<std::size_t>(static_cast<const char*>(end) - start)};
}

}  // namespace noctilumen
