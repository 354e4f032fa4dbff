// The painter's strings from the terminal library's description of the terminal.
#include "console/terminal/paint_strings.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/terminal/capability_text.h"
#include "console/terminal/parameter_expansion.h"

namespace noctilumen {
namespace {

std::string stringOf(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is tigetstr's own answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

// In the order of PaintStrings::Parameterised.
const char* const kNames[] = {"cup", "vpa", "hpa", "cuf",   "cub",  "cuu",
                              "cud", "ech", "rep", "setaf", "setab"};

// A parameterised string only where it expands safely with integers; else none.
std::string checkedStringOf(const char* name) {
  std::string capability = stringOf(name);
  return expandsSafely(capability) ? capability : std::string{};
}

// The parameterised strings, read once, in the order of PaintStrings::Parameterised; each empty
// where the description lacks it or it does not expand safely.
using ParameterisedStrings = std::array<std::string, std::size(kNames)>;

// What follows the glyph in rep, where rep is the glyph then a string that repeats whatever
// glyph came last (so that it holds for a glyph of several bytes too); else nothing.
std::string repeatOfLast(const std::string& capability, int count) {
  const std::string a = expandCheckedParameters(capability, {'A', count});
  const std::string b = expandCheckedParameters(capability, {'B', count});
  if (a.size() < 2 || b.empty() || a[0] != 'A' || b[0] != 'B' ||
      a.compare(1, std::string::npos, b, 1) != 0) {
    return {};
  }
  return a.substr(1);
}

std::string expand(const ParameterisedStrings& capabilities, PaintStrings::Parameterised which,
                   int first, int second) {
  const std::string& capability = capabilities[static_cast<std::size_t>(which)];
  if (capability.empty()) return {};
  if (which == PaintStrings::Parameterised::repeat) return repeatOfLast(capability, first);
  return expandCheckedParameters(capability, {first, second});
}

}  // namespace

bool loadTerminalDescription(const std::string& type) {
  int status = 0;
  return setupterm(type.c_str(), STDOUT_FILENO, &status) == OK;
}

void unloadTerminalDescription() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

PaintStrings readPaintStrings(bool lineFeedMovesDown, bool colours) {
  PaintStrings strings;
  auto capabilities = std::make_shared<ParameterisedStrings>();
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    (*capabilities)[i] = checkedStringOf(kNames[i]);
  strings.expand = [capabilities](PaintStrings::Parameterised which, int first, int second) {
    return expand(*capabilities, which, first, second);
  };
  strings.carriageReturn = stringOf("cr");
  // A line feed also goes to the row's start where the modes add a carriage return.
  if (std::string down = stringOf("cud1"); down != "\n" || lineFeedMovesDown) {
    strings.lineFeed = std::move(down);
  }
  strings.upOne = stringOf("cuu1");
  strings.home = stringOf("home");
  strings.left = stringOf("cub1");
  strings.rightOne = stringOf("cuf1");
  strings.eraseLine = stringOf("el");
  strings.eraseBelow = stringOf("ed");
  strings.clearScreen = stringOf("clear");
  strings.attributesOff = stringOf("sgr0");
  strings.bold = stringOf("bold");
  strings.blink = stringOf("blink");
  strings.alternateReady = stringOf("enacs");
  strings.alternateOn = stringOf("smacs");
  strings.alternateOff = stringOf("rmacs");
  strings.cursorHidden = stringOf("civis");
  strings.cursorShown = stringOf("cnorm");
  strings.erasesInColour = tigetflag("bce") > 0;
  strings.autoMargins = tigetflag("am") > 0;
  strings.pendingWrap = tigetflag("xenl") > 0;
  strings.colours =
      colours && !checkedStringOf("setaf").empty() && !checkedStringOf("setab").empty();
  return strings;
}

GlyphTable readGlyphTable(bool unicode) {
  GlyphTable glyphs;
  // The description's pairs: a VT100 line-drawing letter, then what this terminal sends for it.
  const std::string pairs = stringOf("acsc");
  const bool alternate = !stringOf("smacs").empty() && !stringOf("rmacs").empty();
  for (int code = 0; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    Glyph& glyph = glyphs[static_cast<std::size_t>(code)];
    if (unicode) {
      glyph.bytes = cp437TextToUtf8(one);
      continue;
    }
    const FallbackGlyph fallback = fallbackGlyph(static_cast<std::uint8_t>(code));
    glyph.bytes = std::string(1, fallback.ascii);
    for (std::size_t i = 0; alternate && fallback.alternateLetter != 0 && i + 1 < pairs.size();
         i += 2) {
      if (pairs[i] == fallback.alternateLetter) {
        glyph = Glyph{std::string(1, pairs[i + 1]), true};
        break;
      }
    }
  }
  return glyphs;
}

}  // namespace noctilumen
