// A flood of keys typed ahead: the program reads no faster than it takes keys, so its memory
// stays flat however much is pasted, and every key still arrives, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/last_screen.h"
#include "support/screen_comparison.h"
#include "support/screen_expectations.h"
#include "support/tmux_session.h"

namespace noctilumen::e2e {
namespace {

// The process's peak resident memory in kB, from /proc; 0 when it cannot be read.
long peakMemoryKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Ten turns, each answered with a line of 5,000 blanks that the line reader refuses past its
// 255 characters: 50 kB typed ahead at once. Keeping every key queued would take about 33 bytes
// for each, 1.6 MB; the bounded queue keeps at most a thousand keys.
TEST(KeyFlood, AFloodTypedAheadTakesNoMemoryAndLosesNoKey) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  const std::string start = "  ";
  session.typeText(start);
  ASSERT_TRUE(session.waitForScreen(showsSky)) << session.dump();
  const int pid = session.programPid();
  const long before = peakMemoryKb(pid);
  ASSERT_GT(before, 0);

  std::string flood;
  for (int turn = 0; turn < 10; ++turn) flood += " 8\r1" + std::string(5000, ' ') + "\r";
  // In pieces, as tmux takes a command of some kilobytes at most; each comes long before the
  // program has taken the one before.
  constexpr std::size_t kPiece = 8000;
  for (std::size_t at = 0; at < flood.size(); at += kPiece)
    session.typeText(flood.substr(at, kPiece));
  const TextScreen model = testing::lastScreenAfter(start + flood);
  EXPECT_TRUE(session.waitForScreen([&](const StyledScreen& shown) {
    return differences(model, shown).empty();
  })) << differences(model, session.styledScreen())
      << session.dump();
#ifndef NOCTILUMEN_SANITIZED
  // A sanitizer build keeps freed memory in quarantine: the peak says nothing there.
  EXPECT_LT(peakMemoryKb(pid) - before, 512) << "kB more at the peak";
#endif
  session.typeText(" 14\r");
  EXPECT_EQ(session.waitForEnding(), Ending::exited(0));
}

}  // namespace
}  // namespace noctilumen::e2e
