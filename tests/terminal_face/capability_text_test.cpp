// Capabilities written directly lose their delays and keep every other byte.
#include "console/terminal/capability_text.h"

#include <gtest/gtest.h>

#include <string>

namespace noctilumen {
namespace {

TEST(CapabilityText, DelaysAreTakenOutOfCapabilities) {
  const struct {
    std::string capability, expected;
  } cases[] = {
      {"\x1B[?25h", "\x1B[?25h"},
      {"\x1B[5m$<2>", "\x1B[5m"},
      {"$<100/>\x1B[H\x1B[J$<50*>", "\x1B[H\x1B[J"},
      {"a$<unterminated", "a$<unterminated"},
      {"", ""},
  };
  for (const auto& test : cases) EXPECT_EQ(withoutPadding(test.capability), test.expected);
}

}  // namespace
}  // namespace noctilumen
