// Any bytes read as a compiled terminal description, as a hostile or broken file in the
// terminal database would be: they are refused, or every boolean, number and string the
// header promises is read within the bytes, each string a NUL-ended run inside them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/terminal/compiled_description.h"
#include "invariant.h"

namespace noctilumen {
namespace {

using fuzz::require;

// Past every count a header can hold (16-bit signed), so that the ends are reached too.
constexpr std::size_t kIndices = 32768 + 2;

void readEverything(const CompiledDescription& description, std::span<const unsigned char> bytes) {
  const auto* first = reinterpret_cast<const char*>(bytes.data());
  for (std::size_t index = 0; index < kIndices; ++index) {
    (void)description.flag(index);
    require(description.number(index) >= -1, "a number is -1 or more");
    const std::optional<std::string_view> text = description.text(index);
    if (!text) continue;
    require(text->data() >= first && text->data() + text->size() < first + bytes.size(),
            "a string lies within the bytes, its NUL too");
    require(text->data()[text->size()] == '\0', "a string ends at a NUL");
    require(std::memchr(text->data(), '\0', text->size()) == nullptr,
            "a string holds no NUL before its end");
  }
}

}  // namespace
}  // namespace noctilumen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of the exact size, so that the sanitizer sees any byte read past the end.
  const std::vector<unsigned char> bytes(data, data + size);
  const std::optional<noctilumen::CompiledDescription> description =
      noctilumen::CompiledDescription::parse(bytes);
  if (description) noctilumen::readEverything(*description, bytes);
  return 0;
}
