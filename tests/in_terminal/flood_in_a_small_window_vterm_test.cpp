// Keys flooding in while the window is too small: Ctrl+C still ends the run, however many keys
// typed before the shrink wait in the queue.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/emulated_terminal.h"

namespace noctilumen::terminal {
namespace {

const std::string kProgram = NOCTILUMEN_BINARY;

bool showsTitle(const EmulatedTerminal& terminal) {
  return terminal.row(25).starts_with("Press any key to continue");
}

bool asksToEnlarge(const EmulatedTerminal& terminal) {
  return terminal.dump().find("Please enlarge it") != std::string::npos;
}

// Stopped, the program cannot take the 3,000 keys typed meanwhile; continued, it finds them and
// the shrink at once, so the queue is full when the window becomes too small. The keys stay
// queued (they were typed while the screen showed), and the Ctrl+C typed after them must still
// be read.
TEST(FloodInASmallWindow, CtrlCEndsTheRunWhateverWaitsInTheQueue) {
  EmulatedTerminal terminal;
  terminal.start({kProgram});
  ASSERT_TRUE(terminal.waitFor([&] { return showsTitle(terminal); })) << terminal.dump();
  terminal.signal(SIGSTOP);
  ASSERT_TRUE(terminal.waitFor([&] { return processState(terminal.pid()) == 'T'; }));
  terminal.type(std::string(3000, 'x'));
  terminal.resize(20, 60);
  terminal.signal(SIGCONT);
  ASSERT_TRUE(terminal.waitFor([&] { return asksToEnlarge(terminal); })) << terminal.dump();
  terminal.type("\x03");
  EXPECT_EQ(describe(terminal.waitForEnding(std::chrono::seconds(3))), describe(exited(130)));
  EXPECT_TRUE(terminal.waitForText("*Break*")) << terminal.dump();
  EXPECT_FALSE(terminal.onAlternateScreen());
  EXPECT_TRUE(terminal.cursorVisible());
}

}  // namespace
}  // namespace noctilumen::terminal
