// The command line: one option at most, or --keys and its file with --every; anything else
// refused in one line; the help and version texts.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace noctilumen {
namespace {

// Checks the reading of the command line and the texts that answer it, without starting the
// program. This helper puts the program's name in front, as word 0, so the tables below hold just
// the words a user would type. Each table pairs such words with the request, file or mistake
// expected, and the loops read every case afresh. Unlike main's argv, the array passed has no null
// pointer after its last word, so readCommandLine has to go by the count.
CommandLine read(std::vector<const char*> words) {
  words.insert(words.begin(), "noctilumen");
  return readCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, Requests) {
  const struct {
    std::vector<const char*> words;
    CommandLineRequest request;
  } cases[] = {{{}, CommandLineRequest::run},
               {{"--list"}, CommandLineRequest::list},
               {{"--help"}, CommandLineRequest::help},
               {{"-h"}, CommandLineRequest::help},
               {{"--version"}, CommandLineRequest::version},
               {{"-V"}, CommandLineRequest::version}};
  for (const auto& c : cases) {
    const CommandLine line = read(c.words);
    // The case with no words asks for a plain run and has no first word to name in the failure
    // message, hence the test before indexing.
    EXPECT_EQ(line.request, c.request) << (c.words.empty() ? "" : c.words[0]);
    EXPECT_EQ(line.mistake, "");
  }
}

// Position decides between the two wordings: after "--version", a known "--help" is an unexpected
// argument, while an unknown "--stars" is unrecognised even after "--help". A lone "-" and an
// empty word count as arguments, not as options.
TEST(CommandLine, TheFirstWordItCannotUseIsTheMistake) {
  const struct {
    std::vector<const char*> words;
    const char* mistake;
  } cases[] = {{{"--stars"}, "unrecognised option '--stars'"},
               {{"--hlep"}, "unrecognised option '--hlep'"},
               {{"-l"}, "unrecognised option '-l'"},
               {{"--LIST"}, "unrecognised option '--LIST'"},
               {{"--list=all"}, "unrecognised option '--list=all'"},
               {{"stars"}, "unexpected argument 'stars'"},
               {{"-"}, "unexpected argument '-'"},
               {{""}, "unexpected argument ''"},
               {{"--list", "Orion"}, "unexpected argument 'Orion'"},
               {{"--help", "--stars"}, "unrecognised option '--stars'"},
               {{"--version", "--help"}, "unexpected argument '--help'"},
               {{"--list", "--list"}, "unexpected argument '--list'"},
               {{"--stars", "--help"}, "unrecognised option '--stars'"},
               {{"stars", "--help"}, "unexpected argument 'stars'"}};
  for (const auto& c : cases) {
    const CommandLine line = read(c.words);
    EXPECT_EQ(line.request, CommandLineRequest::mistake) << c.mistake;
    EXPECT_EQ(line.mistake, c.mistake);
  }
}

// --keys takes the next word whatever it is ("-" is standard input); --every only joins it.
TEST(CommandLine, BatchWords) {
  // The last case fixes the greedy rule: in "--keys --every" the second word is the file's name,
  // so everyScreen stays false.
  const struct {
    std::vector<const char*> words;
    const char* file;
    bool every;
  } runs[] = {{{"--keys", "keys.txt"}, "keys.txt", false},
              {{"--keys", "-"}, "-", false},
              {{"--keys", "-", "--every"}, "-", true},
              {{"--every", "--keys", "k"}, "k", true},
              {{"--keys", "--every"}, "--every", false}};
  for (const auto& c : runs) {
    const CommandLine line = read(c.words);
    EXPECT_EQ(line.request, CommandLineRequest::batch) << c.file;
    EXPECT_EQ(line.keysFile, c.file);
    EXPECT_EQ(line.everyScreen, c.every) << c.file;
  }
  // "--every" may come before "--keys", so its standing alone can be told only once all the words
  // are read. With "--every --keys" the missing file is the mistake reported.
  const struct {
    std::vector<const char*> words;
    const char* mistake;
  } mistakes[] = {
      {{"--keys"}, "option '--keys' needs a file of keys ('-' for standard input)"},
      {{"--every", "--keys"}, "option '--keys' needs a file of keys ('-' for standard input)"},
      {{"--every"}, "option '--every' goes only with '--keys'"},
      {{"--keys", "a", "--keys", "b"}, "unexpected argument '--keys'"},
      {{"--keys", "a", "--every", "--every"}, "unexpected argument '--every'"},
      {{"--keys", "a", "b"}, "unexpected argument 'b'"},
      {{"--keys", "a", "--list"}, "unexpected argument '--list'"},
      {{"--keys", "a", "--all"}, "unrecognised option '--all'"},
      {{"--list", "--keys", "a"}, "unexpected argument '--keys'"}};
  for (const auto& c : mistakes) {
    const CommandLine line = read(c.words);
    EXPECT_EQ(line.request, CommandLineRequest::mistake) << c.mistake;
    EXPECT_EQ(line.mistake, c.mistake);
  }
}

// The mistake is stored bare; mistakeText adds the program's name before it and the pointer to the
// help after it.
TEST(CommandLine, AMistakeIsOneLineAndAPointerToTheHelp) {
  EXPECT_EQ(mistakeText("unrecognised option '--stars'"),
            "noctilumen: unrecognised option '--stars'\nTry 'noctilumen --help'.\n");
}

TEST(CommandLine, TheHelpNamesTheOptionsTheKeysAndTheManualInEightyColumns) {
  const std::string help = usageText();
  EXPECT_TRUE(
      help.starts_with("Usage: noctilumen [--list | --help | --version | --keys FILE [--every]]\n"))
      << help;
  for (const char* mention : {"--list", "--help", "--version", "--keys", "--every", "Ctrl+C",
                              "any key", "number", "noctilumen(6)"}) {
    EXPECT_NE(help.find(mention), std::string::npos) << mention;
  }
  // getline drops the line break, so size() counts the text alone, in bytes: a character of
  // several bytes would count more than once towards the 80.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_FALSE(line.ends_with(" ")) << line;
  }
  // getline gives the same last line with or without a final line break, so the loop cannot notice
  // a missing one.
  EXPECT_TRUE(help.ends_with("\n"));
}

TEST(CommandLine, Version) { EXPECT_EQ(versionText(), "noctilumen 2.0\n"); }

}  // namespace
}  // namespace noctilumen
