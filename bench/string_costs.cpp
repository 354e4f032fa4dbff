// The lengths of the terminal's strings, read from its description through the terminal
// library, for the least paint.
#include <curses.h>
#include <term.h>

#include <regex>
#include <string>

#include "bench/least_paint.h"
#include "console/cp437.h"

namespace noctilumen::bench {
namespace {

// Measures in bytes what each terminal string costs to send. setUpTerminalType has to load a
// terminal type before anything else here asks the library for a string. Strings with parameters
// are expanded through tiparm for the rows, columns and counts of the screen, then measured by
// written(), as plain ones are directly. A string the type lacks costs kNever, save for smcup, and
// readStringCosts gathers the results in tables indexed by the parameter itself.
const char* stringOf(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The bytes as written to the terminal: without the delays ($<5>, $<2*/>), which only the
// terminal library's output routine honours.
int written(const std::string& bytes) {
  static const std::regex delay{R"(\$<[0-9.*/]*>)"};
  const std::string without = std::regex_replace(bytes, delay, "");
  // A string of nothing but delays sends no byte, so it counts as absent rather than as free.
  return without.empty() ? kNever : static_cast<int>(without.size());
}

int lengthOf(const char* name) {
  const char* value = stringOf(name);
  return value == nullptr ? kNever : written(value);
}

int expanded(const char* name, long first, long second = 0) {
  const char* value = stringOf(name);
  return value == nullptr ? kNever : written(tiparm(value, first, second));
}

// rep for a run of `count`, less its glyph: where it starts with the glyph given.
int repeatLength(int count) {
  const char* value = stringOf("rep");
  if (value == nullptr) return kNever;
  const std::string bytes = tiparm(value, static_cast<long>('A'), static_cast<long>(count));
  // For five glyphs, "A\x1B[4b" gives 4. The size test comes first, so an empty expansion is never
  // indexed.
  return bytes.size() < 2 || bytes[0] != 'A' ? kNever : written(bytes.substr(1));
}

int sgrLength(bool bold, bool blinking) {
  const char* value = stringOf("sgr");
  if (value == nullptr) return kNever;
  // The nine parameters of sgr have a fixed order, in which blink is the fourth and bold the
  // sixth.
  return written(tiparm(value, 0L, 0L, 0L, blinking ? 1L : 0L, 0L, bold ? 1L : 0L, 0L, 0L, 0L));
}

}  // namespace

bool setUpTerminalType(const char* type) {
  int error = 0;
  // Given a place for the error, setupterm returns instead of printing a message and ending the
  // process.
  return setupterm(type, -1, &error) == OK;
}

bool drawsColours() {
  return tigetnum("colors") >= 8 && tigetnum("pairs") > 8 && stringOf("setaf") != nullptr &&
         stringOf("setab") != nullptr;
}

bool hidesCursor() { return stringOf("civis") != nullptr; }

StringCosts readStringCosts(bool lineFeedMovesDown) {
  StringCosts costs;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // Positions count from 0 and the string adds the 1 itself: "\x1B[1;1H" for the corner is 6
      // bytes, "\x1B[10;10H" for row 9, column 9 is 8.
      costs.cup[row][column] = expanded("cup", row, column);
    }
    costs.vpa[row] = expanded("vpa", row);
  }
  for (int column = 0; column < kScreenColumns; ++column)
    costs.hpa[column] = expanded("hpa", column);
  for (int count = 1; count <= kScreenColumns; ++count) {
    costs.cuf[count] = expanded("cuf", count);
    costs.cub[count] = expanded("cub", count);
    costs.ech[count] = expanded("ech", count);
    costs.rep[count] = count < 2 ? kNever : repeatLength(count);
  }
  for (int count = 1; count <= kScreenRows; ++count) {
    costs.cuu[count] = expanded("cuu", count);
    costs.cud[count] = expanded("cud", count);
  }
  // Moving or erasing by nothing sends nothing. The strings are not asked, as many terminals take
  // a parameter of 0 for 1.
  costs.cuf[0] = costs.cub[0] = costs.ech[0] = costs.cuu[0] = costs.cud[0] = 0;
  costs.cuf1 = lengthOf("cuf1");
  costs.cub1 = lengthOf("cub1");
  costs.cuu1 = lengthOf("cuu1");
  costs.cr = lengthOf("cr");
  costs.home = lengthOf("home");
  // A line feed that also returns the carriage, in modes that add one, is no move down.
  const char* down = stringOf("cud1");
  const bool lineFeed = down != nullptr && std::string{down} == "\n";
  costs.lineFeed = lineFeed && !lineFeedMovesDown ? kNever : lengthOf("cud1");
  costs.el = lengthOf("el");
  costs.ed = lengthOf("ed");
  costs.clear = lengthOf("clear");
  costs.civis = lengthOf("civis");
  costs.cnorm = lengthOf("cnorm");
  // Without an alternate screen there is nothing to send, hence 0 and not kNever.
  costs.smcup = stringOf("smcup") == nullptr ? 0 : lengthOf("smcup");
  costs.sgr0 = lengthOf("sgr0");
  costs.bold = lengthOf("bold");
  costs.blink = lengthOf("blink");
  // Bit 0 is bold and bit 1 blinking, so sgr[3] has both.
  for (int flags = 0; flags < 4; ++flags) costs.sgr[flags] = sgrLength(flags & 1, flags & 2);
  for (int colour = 0; colour < 8; ++colour) costs.setaf[colour] = expanded("setaf", colour);
  costs.setabBlack = expanded("setab", 0);
  // tigetflag gives -1 for a name that is no boolean, which must not count as true.
  costs.erasesInColour = tigetflag("bce") > 0;
  costs.colours = drawsColours();
  for (int code = 0; code < 256; ++code) {
    costs.glyph[code] =
        static_cast<int>(cp437TextToUtf8(std::string(1, static_cast<char>(code))).size());
  }
  return costs;
}

}  // namespace noctilumen::bench
