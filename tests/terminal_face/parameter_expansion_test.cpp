// The capabilities' parameters filled in by the program's own expansion: as the terminal library
// fills them in for every description installed, and hostile strings refused, never run.
#include "console/terminal/parameter_expansion.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace noctilumen {
namespace {

TEST(ParameterExpansion, HandWorkedStrings) {
  const struct {
    const char* capability;
    CapabilityParameters parameters;
    std::string expected;
  } cases[] = {
      {"\x1B[%i%p1%d;%p2%dH", {4, 9}, "\x1B[5;10H"},
      {"\x1B[%p1%{8}%-%d;%p2%02dm", {3, 7}, "\x1B[-5;07m"},
      {"%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;", {12}, "94"},
      {"%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;", {200}, "38;5;200"},
      {"%p1%c\x1B[%p2%{1}%-%db", {'x', 5}, "x\x1B[4b"},
      {"%p1%Pa%ga%ga%*%d %'A'%c %p2%:-4x| %%", {7, 255}, "49 A ff  | %"},
      {"%p1%{3}%/%d,%p1%{3}%m%d,%p1%!%d%p1%~%d", {-7}, "-2,-1,06"},
      {"%{2147483647}%{1}%+%d %p1%p1%*%d", {65536}, "-2147483648 0"},  // wrapped, as in C
      {"%p1%p2%>%p1%p2%=%O%t>=%e<%;", {3, 4}, "<"},
      // Only bytes, parameters, %i and plain %d: %i adds to the first two parameters alone,
      // for what is pushed after it; a %d with nothing pushed prints 0.
      {"%p1%i%p1%d%d", {4}, "54"},
      {"%i%p3%d;%p2%d", {1, 2, 3}, "3;3"},
      {"%d|%p2%d%d", {-9, -1234}, "0|-12340"},
      {"\x1B[%i%p1%d;%p2%dH", {-1, 99}, "\x1B[0;100H"},
      {"%i%i%p1%d/%p9%d", {2147483646, 0, 0, 0, 0, 0, 0, 0, 8}, "-2147483648/8"},
      {"%p1%d%p2%d%p1%d%p2%d%p1%d", {7, -20}, "7-207-207"},  // more numbers than it sums
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.capability);
    EXPECT_TRUE(expandsSafely(test.capability));
    EXPECT_EQ(expandParameters(test.capability, test.parameters), test.expected);
    // Counted without being written, as the painter weighs it.
    EXPECT_EQ(CompiledCapability{test.capability}.length(test.parameters), test.expected.size());
  }
}

// Each would make the terminal library read an integer as an address, trap on its arithmetic,
// or is no sequence at all: refused whole, whichever branch holds it.
TEST(ParameterExpansion, HostileStringsAreRefused) {
  const char* const refused[] = {
      "\x1B[%p1%s;%p2%dH",
      "%p1%l%d",
      "%?%p1%t%p2%s%;",
      "%p1%p2%/%d",
      "%p1%{0}%/%d",
      "%p1%{-1}%/%d",
      "%p1%{0}%m%d",
      "%p1%p2%m%d",
      "%p1%33d",
      "%p1%5.40d",
      "%p0%d",
      "%{12%d",
      "%{99999999999}%d",
      "%'a%c",
      "%",
      "%p1%z",
      "%{-2147483647}%{1}%-%{-1}%/%d",
  };
  for (const char* capability : refused) {
    SCOPED_TRACE(capability);
    EXPECT_FALSE(expandsSafely(capability));
    EXPECT_EQ(expandParameters(capability, {1, 2}), "");
  }
}

// The terminal library's expansion is the independent answer, for every parameterised string
// the program uses, of every description installed here, over the arguments it takes.
TEST(ParameterExpansion, AsTheTerminalLibraryForInstalledDescriptions) {
  const char* const types[] = {
      "xterm-256color", "xterm",         "vt100",           "vt220",
      "linux",          "tmux-256color", "screen-256color", "rxvt-unicode-256color",
      "ansi",           "cons25",        "cygwin",          "Eterm",
      "mach-color",     "sun",           "pcansi"};
  const char* const names[] = {"cup", "vpa", "hpa",   "cuf",   "cub",  "cuu", "cud",
                               "ech", "rep", "setaf", "setab", "setf", "setb"};
  int compared = 0;
  for (const char* type : types) {
    int error = 0;
    if (setupterm(type, -1, &error) != OK) continue;
    for (const char* name : names) {
      const char* value = tigetstr(name);
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
      SCOPED_TRACE(std::string{type} + " " + name);
      ASSERT_TRUE(expandsSafely(value));
      for (int first = 0; first < 90; ++first) {
        for (int second : {0, 1, 9, 10, 79}) {
          const int character = name == std::string{"rep"} ? 'A' + first % 26 : first;
          const std::string expected{tiparm(value, character, second)};
          EXPECT_EQ(expandParameters(value, {character, second}), expected);
          const CompiledCapability compiled{value};
          EXPECT_EQ(compiled.length({character, second}), expected.size());
          // The least the painter reckons any expansion of it to cost.
          if (!expected.empty()) {
            EXPECT_LE(compiled.shortest(), expected.size());
          }
          ++compared;
        }
      }
    }
    del_curterm(cur_term);
  }
  EXPECT_GT(compared, 10000) << "too few descriptions installed (ncurses-base, ncurses-term)";
}

}  // namespace
}  // namespace noctilumen
