// A window smaller than the screen gets a request to enlarge it instead of a cut-off screen,
// keys typed meanwhile wait, and the screen comes back whole as soon as the window is large.
#include <gtest/gtest.h>

#include "screen_expectations.h"
#include "tmux_session.h"

namespace noctilumen::e2e {
namespace {

TEST(WindowSize, StartedTooSmallTheScreenAppearsWholeOnceEnlarged) {
  TmuxSession session({.width = 60, .height = 20});
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 60, 20);
  })) << session.dump();
  session.resize(80, 25);
  EXPECT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  EXPECT_FALSE(showsTooSmallMessage(session.styledScreen(), 60, 20));
}

TEST(WindowSize, ShrunkInTheMiddleOfARunTheScreenReturnsAndKeysWait) {
  TmuxSession session;
  ASSERT_TRUE(session.waitForScreen(showsTitleScreen)) << session.dump();
  session.typeText("x");
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();

  session.resize(80, 24);
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 80, 24);
  })) << session.dump();
  session.resize(80, 25);
  ASSERT_TRUE(session.waitForScreen(showsIntroduction)) << session.dump();

  // A key typed into the small window is kept and answers the prompt once it is large again.
  session.resize(79, 25);
  ASSERT_TRUE(session.waitForScreen([](const StyledScreen& s) {
    return showsTooSmallMessage(s, 79, 25);
  })) << session.dump();
  session.typeText("x");
  session.resize(100, 30);
  EXPECT_TRUE(session.waitForScreen(showsSky)) << session.dump();
}

}  // namespace
}  // namespace noctilumen::e2e
