// The painter's strings from the terminal library's description of the terminal.
#include "console/terminal/paint_strings.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "console/cp437.h"
#include "console/terminal/capability_text.h"

namespace noctilumen {
namespace {

std::string stringOf(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is tigetstr's own answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

const char* kNames[] = {"cup", "vpa", "hpa", "cuf", "ech", "setaf", "setab"};

std::string expand(PaintStrings::Parameterised which, int first, int second) {
  const std::string capability = stringOf(kNames[static_cast<int>(which)]);
  if (capability.empty()) return {};
  return withoutPadding(tiparm(capability.c_str(), first, second));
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
  strings.expand = expand;
  strings.carriageReturn = stringOf("cr");
  if (lineFeedMovesDown && stringOf("cud1") == "\n") strings.lineFeed = "\n";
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
  strings.colours = colours && !stringOf("setaf").empty() && !stringOf("setab").empty();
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
