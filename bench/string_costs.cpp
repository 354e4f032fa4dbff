// The lengths of the terminal's strings, read from its description through the terminal
// library, for the least paint.
#include <curses.h>
#include <term.h>

#include <string>

#include "bench/least_paint.h"
#include "console/cp437.h"

namespace noctilumen::bench {
namespace {

const char* stringOf(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

int lengthOf(const char* name) {
  const char* value = stringOf(name);
  return value == nullptr ? kNever : static_cast<int>(std::string{value}.size());
}

int expanded(const char* name, long first, long second = 0) {
  const char* value = stringOf(name);
  return value == nullptr ? kNever
                          : static_cast<int>(std::string{tiparm(value, first, second)}.size());
}

int sgrLength(bool bold, bool blinking) {
  const char* value = stringOf("sgr");
  if (value == nullptr) return kNever;
  return static_cast<int>(
      std::string{tiparm(value, 0L, 0L, 0L, blinking ? 1L : 0L, 0L, bold ? 1L : 0L, 0L, 0L, 0L)}
          .size());
}

}  // namespace

bool setUpTerminalType(const char* type) {
  int error = 0;
  return setupterm(type, -1, &error) == OK;
}

StringCosts readStringCosts(bool lineFeedMovesDown) {
  StringCosts costs;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      costs.cup[row][column] = expanded("cup", row, column);
    }
    costs.vpa[row] = expanded("vpa", row);
  }
  for (int column = 0; column < kScreenColumns; ++column)
    costs.hpa[column] = expanded("hpa", column);
  for (int count = 1; count <= kScreenColumns; ++count) {
    costs.cuf[count] = expanded("cuf", count);
    costs.ech[count] = expanded("ech", count);
  }
  costs.cuf[0] = costs.ech[0] = 0;
  costs.cuf1 = lengthOf("cuf1");
  costs.cub1 = lengthOf("cub1");
  costs.cr = lengthOf("cr");
  const char* down = stringOf("cud1");
  costs.lineFeed = lineFeedMovesDown && down != nullptr && std::string{down} == "\n" ? 1 : kNever;
  costs.el = lengthOf("el");
  costs.ed = lengthOf("ed");
  costs.clear = lengthOf("clear");
  costs.civis = lengthOf("civis");
  costs.cnorm = lengthOf("cnorm");
  costs.smcup = stringOf("smcup") == nullptr ? 0 : lengthOf("smcup");
  costs.sgr0 = lengthOf("sgr0");
  costs.bold = lengthOf("bold");
  costs.blink = lengthOf("blink");
  for (int flags = 0; flags < 4; ++flags) costs.sgr[flags] = sgrLength(flags & 1, flags & 2);
  for (int colour = 0; colour < 8; ++colour) costs.setaf[colour] = expanded("setaf", colour);
  costs.setabBlack = expanded("setab", 0);
  costs.erasesInColour = tigetflag("bce") > 0;
  for (int code = 0; code < 256; ++code) {
    costs.glyph[code] =
        static_cast<int>(cp437TextToUtf8(std::string(1, static_cast<char>(code))).size());
  }
  return costs;
}

}  // namespace noctilumen::bench
