// What the face writes to hand the terminal over and to take it back, as plain text from the
// terminal's strings and what happened: the end of a run, a stop and the return from it, and
// the start of every repaint of a screen the terminal may have lost. No terminal behind it.
//
// Why no question is asked at the end: where the terminal really has an alternate screen,
// leaving it brings the shell's lines back and the last words go below them; where it only
// claims one (a multiplexer with it switched off) the program's screen would stay, with the
// words on it, and the words written again would show twice. Rather than asking the terminal
// where its cursor went (an answer that may come after the program has gone, for the shell to
// read), the program's screen is erased before leaving: the words then come once on whichever
// screen shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/terminal/terminal_description.h"

namespace noctilumen {

// A change the face makes to the terminal while it runs, beside the string that undoes it. The
// undoing goes in this order: attributes first, so that the erase leaves the terminal's own
// colours, and the alternate screen last, so that everything before it acts on the program's
// screen. The terminal modes, which are no bytes, are put back by whoever writes these.
struct RestoreStep {
  const char* change;
  Capability undo;
  bool erasesTheProgramsScreen;
};
inline constexpr std::array<RestoreStep, 5> kRestoreSteps = {{
    {"colours and attributes set for drawing", Capability::attributesOff, false},
    {"the program's screen drawn", Capability::clearScreen, true},
    {"the cursor hidden", Capability::cursorNormal, false},
    {"the keypad's own codes, which the shell's line editor does not expect", Capability::keypadOff,
     false},
    {"the alternate screen entered", Capability::leaveAlternate, false},
}};

// Every change undone; the program's screen erased unless it is to stay.
std::string restoreBytes(const TerminalDescription& terminal, bool keepScreen);

// The end of a run as the face finds it.
struct RunEnding {
  // The program's screen is showing, not the request to enlarge the window.
  bool screenShown = true;
  // The program's closing line in the terminal's glyphs; empty when the run was cut short.
  std::string lastWords;
  // The cursor to the start of the line below the program's last words, where the shell goes
  // on when the program's screen stays.
  std::string toShellLine;
};
// The hand-back at the end: the last words once, below the shell's lines where an alternate
// screen brings them back, at the top of the erased screen where it does not, and in place on
// the program's screen where the terminal has no alternate screen and the screen was shown.
std::string endingBytes(const TerminalDescription& terminal, const RunEnding& ending);

// Handed over for a stop: the cursor at the start of the window's last row (`toBottomLine`),
// where the shell's lines go on if the program's screen stays, and every change undone.
std::string suspensionBytes(const TerminalDescription& terminal, std::string_view toBottomLine);
// Taken back after a stop: the alternate screen entered again, which saves the cursor where
// the shell has it now, and the cursor shown or hidden as the program had it.
std::string resumeBytes(const TerminalDescription& terminal, bool cursorShown);

}  // namespace noctilumen
