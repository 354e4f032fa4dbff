// The real program in a pseudo-terminal, its bytes replayed in an emulated terminal: a paste
// of ten thousand commands, of which only the screen where it stops need be painted, ends on
// the screen the model ends on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/last_screen.h"
#include "support/terminal_session.h"

namespace noctilumen {
namespace {

TEST(Paste, TenThousandCommandsEndOnTheModelsScreen) {
  const std::string start = "  ";  // past the title and the introduction
  std::string commands;
  for (int command = 0; command < 10000; ++command) commands += " 8\r1\r";  // one degree left
  terminal::TerminalSession session{NOCTILUMEN_BINARY, "xterm-256color"};
  session.paste(start);
  ASSERT_EQ(session.awaitScreen(testing::lastScreenAfter(start), std::chrono::seconds(10)), "");
  session.paste(commands);
  EXPECT_EQ(
      session.awaitScreen(testing::lastScreenAfter(start + commands), std::chrono::seconds(120)),
      "");
}

}  // namespace
}  // namespace noctilumen
