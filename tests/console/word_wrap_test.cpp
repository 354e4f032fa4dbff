// The face's message broken into lines that fit a narrow window.
#include "console/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace noctilumen {
namespace {

TEST(WordWrap, WordsAreWrappedToTheWidthWithoutCuttingOne) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> expected;
  } cases[] = {
      {"one two three", 80, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 6, {"one", "two", "three"}},
      {"enormous word", 4, {"enormous", "word"}},
      {"", 10, {""}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(wrapWords(test.text, test.width), test.expected) << test.text << " in " << test.width;
  }
}

}  // namespace
}  // namespace noctilumen
