// The painter's strings, taken from the terminal's description.
#include "console/terminal/paint_strings.h"

#include <array>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/terminal/parameter_expansion.h"

namespace noctilumen {
namespace {

// In the order of PaintStrings::Parameterised.
constexpr Escape kParameterised[] = {
    Escape::cursorAddress, Escape::rowAddress, Escape::columnAddress, Escape::right,
    Escape::left,          Escape::up,         Escape::down,          Escape::eraseCharacters,
    Escape::repeat,        Escape::foreground, Escape::background};

// A parameterised string only where it expands safely with integers; else none.
std::string checked(const std::string& capability) {
  return expandsSafely(capability) ? capability : std::string{};
}

// The parameterised strings, in the order of PaintStrings::Parameterised; each empty where the
// description lacks it or it does not expand safely.
using ParameterisedStrings = std::array<std::string, std::size(kParameterised)>;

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

PaintStrings paintStringsOf(const TerminalDescription& description, bool lineFeedMovesDown,
                            bool colours) {
  PaintStrings strings;
  auto capabilities = std::make_shared<ParameterisedStrings>();
  for (std::size_t i = 0; i < std::size(kParameterised); ++i)
    (*capabilities)[i] = checked(description[kParameterised[i]]);
  strings.expand = [capabilities](PaintStrings::Parameterised which, int first, int second) {
    return expand(*capabilities, which, first, second);
  };
  strings.carriageReturn = description[Escape::carriageReturn];
  // A line feed also goes to the row's start where the modes add a carriage return.
  if (const std::string& down = description[Escape::downOne]; down != "\n" || lineFeedMovesDown) {
    strings.lineFeed = down;
  }
  strings.upOne = description[Escape::upOne];
  strings.home = description[Escape::home];
  strings.left = description[Escape::leftOne];
  strings.rightOne = description[Escape::rightOne];
  strings.eraseLine = description[Escape::eraseLine];
  strings.eraseBelow = description[Escape::eraseBelow];
  strings.clearScreen = description[Escape::clearScreen];
  strings.attributesOff = description[Escape::attributesOff];
  strings.bold = description[Escape::bold];
  strings.blink = description[Escape::blink];
  strings.alternateReady = description[Escape::alternateReady];
  strings.alternateOn = description[Escape::alternateOn];
  strings.alternateOff = description[Escape::alternateOff];
  strings.cursorHidden = description[Escape::cursorHidden];
  strings.cursorShown = description[Escape::cursorNormal];
  strings.erasesInColour = description.erasesInColour;
  strings.autoMargins = description.autoMargins;
  strings.pendingWrap = description.pendingWrap;
  strings.colours = colours && !checked(description[Escape::foreground]).empty() &&
                    !checked(description[Escape::background]).empty();
  return strings;
}

GlyphTable glyphTableOf(const TerminalDescription& description, bool unicode) {
  GlyphTable glyphs;
  const std::string& pairs = description[Escape::alternatePairs];
  const bool alternate =
      !description[Escape::alternateOn].empty() && !description[Escape::alternateOff].empty();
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
