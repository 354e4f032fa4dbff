// The binary outside a terminal, run through a shell: its listing, help and version, a wrong
// word, output that cannot be written, a reader that stops early, and no terminal at all. The
// expected listing is built from the reference star table, the expected help is a reviewed file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/reference_stars.h"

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

// "6h 45.1m": whole hours, minutes of time with one decimal and two digits before the point.
std::string rightAscension(const testing::ReferenceStar& star) {
  char text[32];
  std::snprintf(text, sizeof text, "%sh %04.1fm", star.raHours.c_str(), std::stod(star.raMinutes));
  return text;
}

// "-16d 43'": the sign in front, also for the stars just south of the equator, which the table
// writes with the sign on the minutes ("0", "-17" is "-0d 17'").
std::string declination(const testing::ReferenceStar& star) {
  const bool south = star.decDegrees.starts_with("-") || star.decMinutes.starts_with("-");
  char text[32];
  std::snprintf(text, sizeof text, "%c%dd %02d'", south ? '-' : '+',
                std::abs(std::stoi(star.decDegrees)), std::abs(std::stoi(star.decMinutes)));
  return text;
}

// The listing as the manual describes it: a header, then a line for every star in table order,
// in columns two blanks apart, as wide as the longest constellation (19), scientific name (25)
// and common name (15) a record may hold, the last column right-aligned under its title.
std::string expectedListing() {
  std::string listing =
      "No.    Mag  Constellation        Scientific name            Common name     "
      "        RA       Dec\n";
  for (const testing::ReferenceStar& star : testing::referenceStars()) {
    char line[160];
    std::snprintf(line, sizeof line, "%3d  %5s  %-19s  %-25s  %-15s  %9s  %8s\n", star.record,
                  star.magnitude.c_str(), star.constellation.c_str(), star.scientificName.c_str(),
                  star.commonName.c_str(), rightAscension(star).c_str(), declination(star).c_str());
    listing += line;
  }
  return listing;
}

std::string expectedHelp() {
  return contentsOf(std::filesystem::path(NOCTILUMEN_REVIEWED_SCREENS) / "help.txt");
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
  } cases[] = {{"--list", expectedListing()},
               {"--help", expectedHelp()},
               {"-h", expectedHelp()},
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

// A file of a million keys for --keys: byte 0, which passes every "Press any key" and which a
// question ignores, so that the run waits on a million screens.
const std::string kZeros = "head -c 1000000 /dev/zero >zeros\n";

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnError) {
  const struct {
    const char* redirection;
    const char* err;
  } places[] = {{">/dev/full", "noctilumen: write error: No space left on device\n"},
                {">&-", "noctilumen: write error: Bad file descriptor\n"}};
  // With --keys: the last screen of a run that quits (status 0 had it been written), and every
  // screen of a run on a million keys.
  const char* commands[] = {
      "\"$NOCTILUMEN\" --list", "\"$NOCTILUMEN\" --help", "\"$NOCTILUMEN\" --version",
      "printf 'xyz14\\r' | \"$NOCTILUMEN\" --keys -", "\"$NOCTILUMEN\" --keys zeros --every"};
  for (const auto& place : places) {
    for (const char* command : commands) {
      const std::string script = kZeros + command + " " + place.redirection;
      const ShellRun run = runScript(script);
      EXPECT_EQ(run.status, 1) << script;
      EXPECT_EQ(run.err, place.err) << script;
    }
  }
}

TEST(CommandLine, AReaderThatStopsEarlyEndsTheListingQuietly) {
  const ShellRun run = runScript("\"$NOCTILUMEN\" --list | head -n 3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, firstLines(expectedListing(), 3));
  EXPECT_EQ(run.err, "");
}

// The reader closes the pipe before the program writes a byte, so the write surely fails: by
// default the program dies of SIGPIPE like any filter (status 141, which no shell reports);
// where SIGPIPE is ignored it ends with status 1. Either way neither it nor the shell says a
// word. The program starts only once a probe write in a subshell of its own fails: the shell
// that makes the pipeline keeps a reading end open for a moment after it starts the reader,
// so the reader's having closed its own is not yet enough.
TEST(CommandLine, APipeClosedBeforeTheAnswerEndsItWithoutAWord) {
  const std::string closedPipe =
      kZeros +
      "{ while (printf x) 2>/dev/null; do sleep 0.01; done; \"$NOCTILUMEN\" OPTION; "
      "echo $? >status; } | exec <&-\n"
      "cat status";
  const struct {
    const char* setting;
    const char* status;
  } cases[] = {{"", "141\n"}, {"trap '' PIPE\n", "1\n"}};
  for (const auto& c : cases) {
    for (const char* option : {"--list", "--help", "--version", "--keys zeros --every"}) {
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
