// The in-memory terminal over libvterm's screen layer.
#include "bench/emulated_terminal.h"

#include <vterm.h>

#include <array>
#include <string>

#include "console/cp437.h"

namespace noctilumen::bench {

// The terminal's colour numbers of the PC's colours (black, blue, green, cyan, red, magenta,
// brown, white): the PC counts blue as 1, the terminal counts red as 1.
constexpr std::array<int, 8> kTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

// The header names this struct a friend, so its static function can set the private cursorShown_
// through the user pointer, which is the EmulatedTerminal registered in the constructor.
struct EmulatedTerminalCallbacks {
  static int setProperty(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
      static_cast<EmulatedTerminal*>(user)->cursorShown_ = value->boolean != 0;
    }
    // Accepting matters for every property: libvterm drops a change the callback answers with 0,
    // such as the switch to the alternate screen.
    return 1;
  }
};

namespace {

// The entries go by position and the fourth is the property callback. Cells and cursor position
// need none, since differenceFrom asks libvterm for them.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, EmulatedTerminalCallbacks::setProperty,
    nullptr, nullptr, nullptr, nullptr};

std::string where(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// A default colour is refused whatever its value, so a cell whose colour was never set cannot pass
// for one painted explicitly.
bool isIndexed(const VTermColor& colour, int index) {
  return VTERM_COLOR_IS_INDEXED(&colour) && !VTERM_COLOR_IS_DEFAULT_FG(&colour) &&
         !VTERM_COLOR_IS_DEFAULT_BG(&colour) && colour.indexed.idx == index;
}

// Without colours, every cell in the terminal's own, brightness and blinking still drawn.
std::string cellDifference(const VTermScreenCell& shown, const Cell& wanted, bool colours) {
  // libvterm gives 0 for a cell that was erased or never written, which looks the same as a space.
  const char32_t glyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
  const char32_t wantedGlyph = wanted.code == 0 ? U' ' : cp437ToUnicode(wanted.code);
  if (glyph != wantedGlyph) {
    return "glyph U+" + std::to_string(glyph) + " instead of U+" + std::to_string(wantedGlyph);
  }
  if (colours && !isIndexed(shown.bg, 0)) return "background not black";
  if (!colours && !VTERM_COLOR_IS_DEFAULT_BG(&shown.bg)) return "background not the default";
  if (wantedGlyph == U' ') return {};
  // For colour 14, the low three bits give 6, the terminal's colour 3, and bit 8 asks for bold.
  // Brightness is therefore expected as an attribute, never as a colour number above 7.
  if (colours && !isIndexed(shown.fg, kTerminalColour[wanted.colour & 7])) {
    return "foreground colour";
  }
  if (!colours && !VTERM_COLOR_IS_DEFAULT_FG(&shown.fg)) return "foreground not the default";
  if (shown.attrs.bold != ((wanted.colour & 8) != 0)) return "bold";
  if (shown.attrs.blink != ((wanted.colour & 16) != 0)) return "blinking";
  if (shown.attrs.reverse || shown.attrs.underline) return "reverse or underlined";
  return {};
}

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rows, int columns) : terminal_(vterm_new(rows, columns)) {
  vterm_set_utf8(terminal_, 1);
  VTermScreen* screen = vterm_obtain_screen(terminal_);
  // The callbacks go in before the reset, so that the cursor state the reset reports reaches
  // cursorShown_.
  vterm_screen_set_callbacks(screen, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(terminal_); }

// The bytes may be cut anywhere, even inside an escape sequence: libvterm's parser keeps its state
// between calls.
void EmulatedTerminal::feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(vterm_obtain_screen(terminal_));
}

void EmulatedTerminal::resize(int rows, int columns) { vterm_set_size(terminal_, rows, columns); }

std::string EmulatedTerminal::differenceFrom(const TextScreen& screen) const {
  const VTermScreen* shown = vterm_obtain_screen(terminal_);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Zeroed first, because libvterm leaves it unfilled for a position outside a smaller
      // terminal. The zero background is neither indexed nor default, so such a cell counts as a
      // difference.
      VTermScreenCell cell{};
      vterm_screen_get_cell(shown, VTermPos{row - 1, column - 1}, &cell);
      const std::string difference = cellDifference(cell, screen.cell(row, column), colours_);
      if (!difference.empty()) return where(row, column) + ": " + difference;
    }
  }
  if (hidesCursor_ && cursorShown_ != screen.cursorVisible()) {
    return screen.cursorVisible() ? "the cursor is hidden" : "the cursor is shown";
  }
  // A hidden cursor may rest anywhere, so its position is compared only when the model shows it.
  if (!screen.cursorVisible()) return {};
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
  if (cursor.row != screen.cursorRow() - 1 || cursor.col != screen.cursorColumn() - 1) {
    return "the cursor at " + where(cursor.row + 1, cursor.col + 1) + " instead of " +
           where(screen.cursorRow(), screen.cursorColumn());
  }
  return {};
}

}  // namespace noctilumen::bench
