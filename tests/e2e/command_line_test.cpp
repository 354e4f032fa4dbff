// The binary outside a terminal, run through a shell: its listing, help and version, a wrong
// word, output that cannot be written, a reader that stops early, and no terminal at all.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "catalogue/catalogue_listing.h"

namespace noctilumen::e2e {
namespace {

struct ShellRun {
  int status;  // the script's exit status as the shell gives it (128 + n after signal n)
  std::string out;
  std::string err;
};

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `script` with `shell` in a scratch directory, standard input from /dev/null, the binary's
// path in $NOCTILUMEN; the script's standard output and error are kept apart.
ShellRun runScript(const std::string& script, const std::string& shell = "sh") {
  char pattern[] = "/tmp/noctilumen-cli-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {-1, {}, "mkdtemp failed"};
  const std::filesystem::path directory = pattern;
  std::ofstream(directory / "script") << script << '\n';
  const std::string command = "cd '" + directory.string() + "' && NOCTILUMEN='" +
                              NOCTILUMEN_BINARY + "' " + shell + " ./script </dev/null >out 2>err";
  const int status = std::system(command.c_str());
  ShellRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(directory / "out"),
               contentsOf(directory / "err")};
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  return run;
}

std::string firstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int line = 0; line < count; ++line) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

TEST(CommandLine, AnswersGoToStandardOutput) {
  const struct {
    const char* option;
    std::string answer;
  } cases[] = {{"--list", catalogueListing()},
               {"--help", usageText()},
               {"-h", usageText()},
               {"--version", "noctilumen 2.0\n"},
               {"-V", "noctilumen 2.0\n"}};
  for (const auto& c : cases) {
    const ShellRun run = runScript(std::string{"\"$NOCTILUMEN\" "} + c.option);
    EXPECT_EQ(run.status, 0) << c.option;
    EXPECT_EQ(run.out, c.answer) << c.option;
    EXPECT_EQ(run.err, "") << c.option;
  }
}

TEST(CommandLine, TheListingGoesThroughAFilter) {
  const ShellRun run = runScript("\"$NOCTILUMEN\" --list | grep -c Orionis");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "11\n");  // the stars of Orion
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, AWrongWordGetsOneLineAndAPointerToTheHelp) {
  const struct {
    const char* words;
    const char* err;
  } cases[] = {
      {"--stars", "noctilumen: unrecognised option '--stars'\nTry 'noctilumen --help'.\n"},
      {"stars", "noctilumen: unexpected argument 'stars'\nTry 'noctilumen --help'.\n"},
      {"--list Orion", "noctilumen: unexpected argument 'Orion'\nTry 'noctilumen --help'.\n"}};
  for (const auto& c : cases) {
    const ShellRun run = runScript(std::string{"\"$NOCTILUMEN\" "} + c.words);
    EXPECT_EQ(run.status, 2) << c.words;
    EXPECT_EQ(run.out, "") << c.words;
    EXPECT_EQ(run.err, c.err) << c.words;
  }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnError) {
  const struct {
    const char* redirection;
    const char* err;
  } places[] = {{">/dev/full", "noctilumen: write error: No space left on device\n"},
                {">&-", "noctilumen: write error: Bad file descriptor\n"}};
  for (const auto& place : places) {
    for (const char* option : {"--list", "--help", "--version"}) {
      const std::string script = std::string{"\"$NOCTILUMEN\" "} + option + " " + place.redirection;
      const ShellRun run = runScript(script);
      EXPECT_EQ(run.status, 1) << script;
      EXPECT_EQ(run.err, place.err) << script;
    }
  }
}

TEST(CommandLine, AReaderThatStopsEarlyEndsTheListingQuietly) {
  const ShellRun run = runScript("\"$NOCTILUMEN\" --list | head -n 3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, firstLines(catalogueListing(), 3));
  EXPECT_EQ(run.err, "");
}

// The reader closes the pipe before the program writes a byte, so the write surely fails: by
// default the program dies of SIGPIPE like any filter (status 141, which no shell reports);
// where SIGPIPE is ignored it ends with status 1. Either way neither it nor the shell says a
// word.
TEST(CommandLine, APipeClosedBeforeTheAnswerEndsItWithoutAWord) {
  const std::string closedPipe =
      "{ until [ -e reader-gone ]; do sleep 0.01; done; \"$NOCTILUMEN\" OPTION; echo $? >status; }"
      " | { exec <&-; : >reader-gone; }\n"
      "cat status";
  const struct {
    const char* setting;
    const char* status;
  } cases[] = {{"", "141\n"}, {"trap '' PIPE\n", "1\n"}};
  for (const auto& c : cases) {
    for (const char* option : {"--list", "--help", "--version"}) {
      std::string script = c.setting + closedPipe;
      script.replace(script.find("OPTION"), 6, option);
      for (const char* shell : {"sh", "bash"}) {
        const ShellRun run = runScript(script, shell);
        EXPECT_EQ(run.status, 0) << shell << ": " << script;
        EXPECT_EQ(run.out, c.status) << shell << ": " << script;
        EXPECT_EQ(run.err, "") << shell << ": " << script;
      }
    }
  }
}

TEST(CommandLine, WithoutATerminalItSaysSoAndEndsAtOnce) {
  const ShellRun run = runScript("\"$NOCTILUMEN\"");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("must be a terminal"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace noctilumen::e2e
