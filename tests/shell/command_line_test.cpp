// The command line: help, version, and anything else refused.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace noctilumen {
namespace {

CommandLine read(std::vector<const char*> words) {
  words.insert(words.begin(), "noctilumen");
  return readCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, Requests) {
  EXPECT_EQ(read({}).request, CommandLineRequest::run);
  EXPECT_EQ(read({"--help"}).request, CommandLineRequest::help);
  EXPECT_EQ(read({"-h"}).request, CommandLineRequest::help);
  EXPECT_EQ(read({"--version"}).request, CommandLineRequest::version);
  EXPECT_EQ(read({"-V"}).request, CommandLineRequest::version);
}

TEST(CommandLine, AnythingElseIsAMistakeNamingTheWord) {
  const struct {
    std::vector<const char*> words;
    const char* mistake;
  } cases[] = {{{"--hlep"}, "--hlep"},
               {{"stars"}, "stars"},
               {{"--help", "x"}, "x"},
               {{""}, ""},
               {{"-"}, "-"}};
  for (const auto& c : cases) {
    const CommandLine line = read(c.words);
    EXPECT_EQ(line.request, CommandLineRequest::mistake);
    EXPECT_EQ(line.mistake, c.mistake);
  }
}

TEST(CommandLine, TextsNameTheProgram) {
  EXPECT_NE(usageText().find("Usage: noctilumen"), std::string::npos);
  EXPECT_EQ(versionText(), "noctilumen 2.0\n");
}

}  // namespace
}  // namespace noctilumen
