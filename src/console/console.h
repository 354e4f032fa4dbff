// The console: the screen and keyboard services every other subsystem uses, over a face.
#pragma once

#include <string>
#include <string_view>

#include "console/console_face.h"
#include "console/text_screen.h"

namespace noctilumen {

inline constexpr std::size_t kLineLimit = 255;
// What the screen shows when Ctrl+C ends the program.
inline constexpr std::string_view kBreakText = "*Break*";

class Console {
 public:
  explicit Console(ConsoleFace& face);

  void openConsole();
  void clearScreen();
  void setColour(int colour);
  void moveCursor(int row, int column);
  void writeText(std::string_view text);
  void writeLine(std::string_view text);
  int readCell(int row, int column) const;
  // The oldest waiting key, or the empty text at once when there is none.
  std::string pollKey();
  // The oldest waiting key, waiting without using the processor until there is one.
  std::string waitForKey();
  // Asks until the line is one number; "?Redo from start" (and "Overflow") otherwise.
  float readNumber(std::string_view prompt);
  // Asks until the line is one item: blanks trimmed, or the text inside double quotes.
  std::string readLine(std::string_view prompt);
  // One line break, then the display goes back to the user with its last line kept.
  void closeConsole();
  // Hands the display back at once, for a run cut short; `lastWords`, if any, are shown after.
  void releaseConsole(std::string_view lastWords = {});

  const TextScreen& screen() const { return screen_; }

 private:
  std::string readEditedLine(std::string_view prompt);
  void eraseLastCharacter(std::string& line);
  void redoFromStart();
  std::string lastLineAboveCursor() const;

  ConsoleFace& face_;
  TextScreen screen_;
  bool open_ = false;
};

}  // namespace noctilumen
