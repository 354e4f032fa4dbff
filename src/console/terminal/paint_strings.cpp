// The painter's strings, taken from the terminal's description.
#include "console/terminal/paint_strings.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.h"
#include "console/terminal/parameter_expansion.h"

namespace noctilumen {
namespace {

using C = Capability;
using P = PaintStrings::Parameterised;

// paintStrings copies the parameterised strings by index, so both enumerations must number them
// alike; with background last and equal in both, an entry added before it to only one of them
// stops the build.
static_assert(static_cast<std::size_t>(P::background) + 1 == kParameterisedCapabilities);
static_assert(PaintStrings::kParameterisedCount == kParameterisedCapabilities);
static_assert(static_cast<int>(C::background) == static_cast<int>(P::background));

// What follows the glyph in rep, where rep is the glyph then a string that repeats whatever
// glyph came last; else nothing.
void appendRepeatOfLast(const CompiledCapability& capability, int count, std::string& out) {
  std::string a;
  std::string b;
  // Two trial expansions with different glyphs show whether the tail depends on the glyph. With
  // count 5, a rep of %p1%c then ESC [ %p2%{1}%-%d b gives A ESC [4b and B ESC [4b; the tails
  // agree, so ESC [4b is appended.
  capability.expand({'A', count}, a);
  capability.expand({'B', count}, b);
  // An empty b has to be turned away before compare, which throws when asked to start at position
  // 1 of an empty string.
  if (a.size() < 2 || b.empty() || a[0] != 'A' || b[0] != 'B' ||
      a.compare(1, std::string::npos, b, 1) != 0) {
    return;
  }
  // The 1 is a position, not a count: everything after the glyph is appended.
  out.append(a, 1);
}

// Every code's glyph in UTF-8 (each lies below U+10000).
GlyphTable unicodeGlyphs() {
  GlyphTable glyphs;
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const char32_t c = cp437ToUnicode(static_cast<std::uint8_t>(code));
    std::string& bytes = glyphs[code].bytes;
    if (c < 0x80) {
      bytes = {static_cast<char>(c)};
    } else if (c < 0x800) {
      bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      // Six bits go in each trailing byte: U+2588 becomes E2 96 88.
      bytes = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return glyphs;
}

}  // namespace

// For repeat, `first` is the count and `second` is ignored.
void PaintStrings::expand(Parameterised which, int first, int second, std::string& out) const {
  const CompiledCapability& capability = parameterised[static_cast<std::size_t>(which)];
  if (capability.empty()) return;
  if (which == P::repeat) return appendRepeatOfLast(capability, first, out);
  capability.expand({first, second}, out);
}

// Must agree with expand. For repeat the tail has to be built to be measured, and 0 means that rep
// cannot be used this way.
std::size_t PaintStrings::length(Parameterised which, int first, int second) const {
  const CompiledCapability& capability = parameterised[static_cast<std::size_t>(which)];
  if (which != P::repeat) return capability.length({first, second});
  std::string repeat;
  appendRepeatOfLast(capability, first, repeat);
  return repeat.size();
}

PaintStrings paintStrings(const TerminalDescription& description, bool lineFeedMovesDown,
                          bool colours) {
  PaintStrings strings;
  for (std::size_t i = 0; i < kParameterisedCapabilities; ++i) {
    // The compiled form holds its own copy of the bytes, so it does not depend on `description`
    // staying alive.
    strings.parameterised[i] = CompiledCapability{description.strings[i]};
  }
  strings.carriageReturn = description[C::carriageReturn];
  // A line feed also goes to the row's start where the modes add a carriage return.
  if (const std::string& down = description[C::downOne]; down != "\n" || lineFeedMovesDown) {
    // A sequence other than a bare line feed, such as ESC [B, is taken whatever the modes.
    strings.lineFeed = down;
  }
  strings.upOne = description[C::upOne];
  strings.home = description[C::home];
  strings.left = description[C::leftOne];
  strings.rightOne = description[C::rightOne];
  strings.eraseLine = description[C::eraseLine];
  strings.eraseBelow = description[C::eraseBelow];
  strings.clearScreen = description[C::clearScreen];
  strings.attributesOff = description[C::attributesOff];
  strings.bold = description[C::bold];
  strings.blink = description[C::blink];
  strings.alternateReady = description[C::alternateReady];
  strings.alternateOn = description[C::alternateOn];
  strings.alternateOff = description[C::alternateOff];
  strings.cursorHidden = description[C::cursorHidden];
  strings.cursorShown = description[C::cursorNormal];
  strings.erasesInColour = description.erasesInColour;
  strings.autoMargins = description.autoMargins;
  strings.pendingWrap = description.pendingWrap;
  strings.colours =
      colours && !description[C::foreground].empty() && !description[C::background].empty();
  return strings;
}

GlyphTable glyphTable(const TerminalDescription& description, bool unicode) {
  GlyphTable glyphs;
  // The description's pairs: a VT100 line-drawing letter, then what this terminal sends for it.
  const std::string& pairs = description[C::lineDrawing];
  // Both switches are needed: without the one that turns the set off, later text would be drawn in
  // it too.
  const bool alternate =
      !description[C::alternateOn].empty() && !description[C::alternateOff].empty();
  if (unicode) return unicodeGlyphs();
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = glyphs[static_cast<std::size_t>(code)];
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
