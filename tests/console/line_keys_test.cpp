// What each kind of key does in a line being read: which are stored and shown, which are
// refused with a beep, which are ignored. The expected rows are the prompt, "? " and the
// characters kept, as the line reader's rules write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "support/headless_session.h"

namespace noctilumen {
namespace {

using testing::HeadlessSession;

const std::string kForeign = keys::extended(keys::kForeignCharacter);

struct LineCase {
  const char* name;
  std::string keys;  // ended by Enter
  std::string line;  // what the reader returns
  std::string row;   // row 1 afterwards
  int beeps;
};

void expectLines(const std::vector<LineCase>& cases) {
  for (const LineCase& test : cases) {
    SCOPED_TRACE(test.name);
    HeadlessSession s{test.keys + "\r"};
    EXPECT_EQ(s.console.readLine("T"), test.line);
    EXPECT_EQ(s.row(1), test.row);
    EXPECT_EQ(s.face.beeps(), test.beeps);
  }
}

TEST(LineKeys, CharactersOutsideTheSetAreRefusedWithABeep) {
  expectLines({
      {"one between letters", "Ve" + kForeign + "ga", "Vega", "T? Vega", 1},
      {"one on an empty line", kForeign, "", "T?", 1},
      {"each one beeps", kForeign + "x" + kForeign + kForeign, "x", "T? x", 3},
      {"other extended keys are ignored without a beep",
       "Ve" + keys::extended(keys::kLeft) + keys::extended(keys::kF1) + "ga", "Vega", "T? Vega", 0},
  });
}

}  // namespace
}  // namespace noctilumen
