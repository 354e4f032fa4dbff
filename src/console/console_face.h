// The boundary between the console and whatever shows the screen: a real terminal or a
// scripted, headless one for tests. Nothing above the console sees a face directly.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

namespace noctilumen {

// Ways a run ends other than by the menu's Quit. They unwind to the shell, which hands the
// terminal back before the process ends.
struct BreakRequested {};  // Ctrl+C while a line was being read; "*Break*" is on the screen
// Ctrl+C while the window was too small to show the screen: the user could not see a line to
// break, so nothing is on the screen, but the run ends as a break does.
struct BreakWhileHidden {};
struct InputEnded {};  // the keyboard is gone: the terminal closed, a hang-up, a script ran out
struct TerminationRequested {  // SIGINT, SIGTERM or SIGQUIT from outside the program
  int signal;
};

class ConsoleFace {
 public:
  virtual ~ConsoleFace() = default;

  // Takes over the display; the face shows `screen` from now on and repaints from it.
  virtual void open(const TextScreen& screen) = 0;
  // The oldest waiting key: one character, or code 0 and a scan code for an extended key.
  // Without `wait` it returns the empty text at once when no key is there; with `wait` it
  // blocks, using no processor time, until a key arrives. Where no key waits, the display is
  // first brought up to date with the model. May throw the events above.
  virtual std::string nextKey(bool wait) = 0;
  virtual void beep() = 0;
  // Shows the model's last screen and hands the display back as it was found. `lastWords` is
  // the program's closing line, which stays visible to the user afterwards; empty when the run
  // was cut short.
  virtual void close(std::string_view lastWords) = 0;
};

}  // namespace noctilumen
