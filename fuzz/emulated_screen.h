// What a terminal shows after the bytes the face wrote: libvterm, a terminal emulator made to be
// embedded, fed them, and read back cell by cell. Its answers to questions are dropped.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string_view>

namespace noctilumen::fuzz {

struct EmulatedCell {
  std::uint32_t glyph = ' ';  // the first code point; a cell never written is blank
  int foreground = -1;        // the colour's index; -1 for the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
};

class EmulatedScreen {
 public:
  // Without automatic margins a glyph in the last column leaves the cursor there.
  EmulatedScreen(int rows, int columns, bool unicode, bool autoMargins)
      : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, unicode ? 1 : 0);
    vterm_output_set_callback(
        vterm_, [](const char*, std::size_t, void*) {}, nullptr);
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = &EmulatedScreen::setTermProp,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    if (!autoMargins) feed("\x1B[?7l");
  }
  ~EmulatedScreen() { vterm_free(vterm_); }
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }
  void resize(int rows, int columns) { vterm_set_size(vterm_, rows, columns); }

  // From 0, as the terminal counts.
  EmulatedCell cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, {row, column}, &cell);
    return {.glyph = cell.chars[0] == 0 ? ' ' : cell.chars[0],
            .foreground = colourIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
            .background = colourIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
            .bold = cell.attrs.bold != 0,
            .blink = cell.attrs.blink != 0};
  }
  VTermPos cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position;
  }
  bool cursorShown() const { return cursorShown_; }

 private:
  static int colourIndex(const VTermColor& colour, bool isDefault) {
    if (isDefault) return -1;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
  }
  static int setTermProp(VTermProp property, VTermValue* value, void* self) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
      static_cast<EmulatedScreen*>(self)->cursorShown_ = value->boolean != 0;
    }
    return 1;
  }

  VTerm* vterm_;
  VTermScreen* screen_ = nullptr;
  bool cursorShown_ = true;
};

}  // namespace noctilumen::fuzz
