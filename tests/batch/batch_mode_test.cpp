// The binary with --keys: the reviewed screens reached from a file of keys, the exit statuses
// of the ways a run ends, the keys as a terminal's bytes, every screen with --every, standard
// input, and a file that cannot be read. No terminal anywhere.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/reviewed_screen.h"

namespace noctilumen::batch {
namespace {

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the binary with `words` in a scratch directory whose file "keys" holds `keys`, standard
// input from that file too.
BatchRun runBatch(const std::string& keys, const std::string& words = "--keys keys") {
  char pattern[] = "/tmp/noctilumen-batch-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {-1, {}, "mkdtemp failed"};
  const std::filesystem::path directory = pattern;
  std::ofstream(directory / "keys", std::ios::binary) << keys;
  const std::string command = "cd '" + directory.string() + "' && '" + NOCTILUMEN_BINARY + "' " +
                              words + " <keys >out 2>err";
  const int status = std::system(command.c_str());
  BatchRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(directory / "out"),
               contentsOf(directory / "err")};
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  return run;
}

// The rows of a reviewed screen as the batch mode prints them: blanks at the ends left out.
std::string printed(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    const std::size_t end = row.find_last_not_of(' ');
    text += (end == std::string::npos ? "" : row.substr(0, end + 1)) + "\n";
  }
  return text;
}

// A screen of `rows` given as (row, text) pairs, every other row blank.
std::string screenOf(const std::vector<std::pair<int, std::string>>& rows) {
  std::vector<std::string> lines(25);
  for (const auto& [row, text] : rows) lines[row - 1] = text;
  return printed(lines);
}

std::vector<std::string> pages(const std::string& out) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while ((start = out.find('\f', start)) != std::string::npos) {
    const std::size_t end = out.find('\f', start + 1);
    result.push_back(out.substr(start + 1, end - start - 1));
    start = end;
  }
  return result;
}

class ReviewedScreens : public testing::TestWithParam<std::string> {};

// The keys run out at the screen reached: the run ends as when the terminal closes, status 1,
// with that screen printed.
TEST_P(ReviewedScreens, TheKeysOfTheFileReachTheReviewedScreen) {
  const e2e::ReviewedScreen expected = e2e::loadReviewedScreen(GetParam());
  const BatchRun run = runBatch(expected.keys);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, printed(expected.text));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Batch, ReviewedScreens,
                         testing::Values("first_view", "common_names", "scientific_names",
                                         "left_after_names", "up", "clockwise", "spread_names",
                                         "common_search", "scientific_search",
                                         "constellation_search", "failed_search",
                                         "menu_wrong_entries", "long_paste"));

TEST(Batch, EachEndingHasItsStatusAndItsLastScreen) {
  const std::string finished = screenOf({{18, "Program finished."}});
  const struct {
    const char* what;
    std::string keys;
    int status;
    std::string screen;
  } cases[] = {
      {"Quit, Enter as CR", "xyz14\r", 0, finished},
      {"Quit, Enter as LF", "xyz14\n", 0, finished},
      // Escape sequences are one key each: an arrow passes the title, F1 the introduction.
      {"Quit after keys sent as sequences", "\x1b[A\x1bOPz14\r", 0, finished},
      {"Ctrl+C in the menu's question", "xyz1\x03", 130, ""},
      {"no keys at all", "", 1, ""},
  };
  for (const auto& c : cases) {
    const BatchRun run = runBatch(c.keys);
    EXPECT_EQ(run.status, c.status) << c.what;
    if (!c.screen.empty()) {
      EXPECT_EQ(run.out, c.screen) << c.what;
    }
    EXPECT_EQ(run.err, "") << c.what;
  }
}

// Spread eight times by 10, the sky is a hundred million times its size: the search still
// shows Vega ('@', magnitude 0.03) in the middle, row 12, column 40, alone in the window.
TEST(Batch, AStarFoundInAFarSpreadSkyIsShownInTheMiddle) {
  std::string keys = "xyz";
  for (int i = 0; i < 8; ++i) keys += "6\r10\r ";
  const BatchRun run = runBatch(keys + "1\rvega\r");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            screenOf({{12, std::string(39, ' ') + "@"}, {24, "Press any key to continue"}}));
}

// 70 letters after the 26 columns of the question wrap onto row 24 and scroll up with Enter.
TEST(Batch, AFailedSearchAfterAWrappedEntrySaysSoOnARowOfItsOwn) {
  const BatchRun run = runBatch("xyz1\r" + std::string(70, 'x') + "\r");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, screenOf({{22, "Unable to locate the star as named."},
                               {23, "Enter the name of a Star?"}}));
}

TEST(Batch, CtrlCInAQuestionLeavesTheBreakOnTheScreen) {
  const BatchRun run = runBatch("xyz1\rsir\x03");
  EXPECT_EQ(run.status, 130);
  EXPECT_NE(run.out.find("\nEnter the name of a Star? sir\n*Break*\n"), std::string::npos)
      << run.out;
}

// The heart typed in a UTF-8 terminal is the glyph of code 3, byte 3's code, but never Ctrl+C:
// it stands in the entry, shown as the heart, and Enter after it ends the entry, not the run.
TEST(Batch, AHeartTypedInAQuestionIsACharacterNotABreak) {
  const BatchRun shown = runBatch("xyz1\rsir\u2665");
  EXPECT_EQ(shown.status, 1);
  EXPECT_NE(shown.out.find("\nEnter the name of a Star? sir\u2665\n"), std::string::npos)
      << shown.out;
  const BatchRun entered = runBatch("xyz1\rsir\u2665\r");
  EXPECT_EQ(entered.status, 1);
  EXPECT_EQ(entered.out, screenOf({{22, "Unable to locate the star as named."},
                                   {23, "Enter the name of a Star?"}}));
}

// Nothing follows an Escape at the end of the file: it is the Escape key, which erases the
// entry typed before it.
TEST(Batch, AnEscapeAtTheEndOfTheFileIsTheEscapeKey) {
  const BatchRun run = runBatch("xyz1\rsir\x1b");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nEnter the name of a Star?\n"), std::string::npos) << run.out;
}

// A file far longer than any one read: 40,000 F5 keys, which a question ignores, so that the
// reads divide some of them at every byte. A key divided in two would type its tail ("5~",
// "[15~") into the entry.
TEST(Batch, KeysDividedBetweenTheReadsOfALongFileStayWhole) {
  std::string keys = "xyz1\r";
  for (int i = 0; i < 40000; ++i) keys += "\x1b[15~";
  const BatchRun run = runBatch(keys + "ve");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nEnter the name of a Star? ve\n"), std::string::npos) << run.out;
}

// The title waits for x, the introduction for y; the sky's wait finds no key and ends the run,
// its screen printed once, as the last.
TEST(Batch, EveryScreenWaitedOnComesAfterAFormFeed) {
  const BatchRun run = runBatch("xy", "--keys keys --every");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> shown = pages(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  EXPECT_TRUE(run.out.starts_with("\f"));
  EXPECT_NE(shown[0].find("Noctilumen ON DISPLAY"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("This program permits you to view the stars"), std::string::npos)
      << shown[1];
  EXPECT_EQ(shown[2], printed(e2e::loadReviewedScreen("first_view").text));
}

TEST(Batch, KeysFromStandardInput) {
  const e2e::ReviewedScreen expected = e2e::loadReviewedScreen("common_search");
  const BatchRun run = runBatch(expected.keys, "--keys -");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, printed(expected.text));
}

TEST(Batch, AFileThatCannotBeReadIsRefused) {
  const BatchRun run = runBatch("", "--keys no-such-file");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "noctilumen: cannot read keys from 'no-such-file': No such file or directory\n");
}

}  // namespace
}  // namespace noctilumen::batch
