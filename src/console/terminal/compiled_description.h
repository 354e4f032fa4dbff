// A terminal's compiled description, read in place from the bytes of its file: the header's
// sizes checked once against the bytes, then each boolean, number and string found by its
// index in the standard order. Nothing is read outside the bytes, whatever the file holds.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace noctilumen {

class CompiledDescription {
 public:
  // The description in `bytes`, which it views (they must outlive it); nothing where they are
  // not one: an unknown magic number, a negative size, or sections that run past the bytes.
  static std::optional<CompiledDescription> parse(std::span<const unsigned char> bytes);

  bool flag(std::size_t index) const;   // false where absent or cancelled
  int number(std::size_t index) const;  // -1 where absent or cancelled
  // Nothing where absent, cancelled, or not a NUL-ended string within the string table.
  std::optional<std::string_view> text(std::size_t index) const;

 private:
  explicit CompiledDescription(std::span<const unsigned char> bytes) : bytes_{bytes} {}

  std::span<const unsigned char> bytes_;
  std::size_t flags_ = 0, flagCount_ = 0;
  std::size_t numbers_ = 0, numberCount_ = 0, numberWidth_ = 2;
  std::size_t offsets_ = 0, offsetCount_ = 0;
  std::size_t table_ = 0, tableSize_ = 0;
};

}  // namespace noctilumen
