// The console's operations over the screen model, with the line editor that feeds
// readNumber and readLine.
#include "console/console.h"

#include <cassert>
#include <optional>

#include "console/keys.h"
#include "console/line_parsing.h"

namespace noctilumen {

Console::Console(ConsoleFace& face) : face_(face) {}

void Console::openConsole() {
  screen_ = TextScreen{};
  face_.open(screen_);
  open_ = true;
}

void Console::clearScreen() { screen_.clear(); }

void Console::setColour(int colour) { screen_.setColour(colour); }

void Console::moveCursor(int row, int column) { screen_.moveCursor(row, column); }

void Console::writeText(std::string_view text) { screen_.writeText(text); }

void Console::writeLine(std::string_view text) { screen_.writeLine(text); }

int Console::readCell(int row, int column) const { return screen_.cell(row, column).code; }

std::string Console::pollKey() { return face_.nextKey(false); }

std::string Console::waitForKey() { return face_.nextKey(true); }

float Console::readNumber(std::string_view prompt) {
  for (;;) {
    const NumberReading reading = readNumberText(readEditedLine(prompt));
    if (reading.outcome == NumberReading::Outcome::number) return reading.value;
    if (reading.outcome == NumberReading::Outcome::overflow) screen_.writeLine("Overflow");
    redoFromStart();
  }
}

std::string Console::readLine(std::string_view prompt) {
  for (;;) {
    if (auto item = readItemText(readEditedLine(prompt))) return *std::move(item);
    redoFromStart();
  }
}

void Console::closeConsole() {
  if (!open_) return;
  screen_.lineBreak();
  const std::string lastWords = lastLineAboveCursor();
  open_ = false;
  face_.close(lastWords);
}

void Console::releaseConsole(std::string_view lastWords) {
  if (!open_) return;
  open_ = false;
  face_.close(lastWords);
}

namespace {

// The code a key types into a line: a character key's own, or the code whose glyph was typed.
std::optional<std::uint8_t> typedCode(const std::string& key) {
  if (key.size() == 1) return static_cast<std::uint8_t>(key[0]);
  return keys::typedGlyphCode(key);
}

// Only the character key itself is the control: its glyph typed is a character like any other.
bool isControlKey(const std::string& key, char control) {
  return key.size() == 1 && key[0] == control;
}

}  // namespace

// The prompt and "? " without the line-fit test, then keys until Enter. Every character key is
// stored and shown in one cell with its code page 437 glyph, the control characters included:
// a Tab is the character 9, shown as its glyph, which the number and item rules then read as a
// blank; a glyph typed (the heart) is stored as its code (3). So the typed characters stand in
// consecutive cells, and Backspace only has to step back one cell at a time.
std::string Console::readEditedLine(std::string_view prompt) {
  screen_.putCharacters(prompt);
  screen_.putCharacters("? ");
  screen_.setCursorVisible(true);
  std::string line;
  for (;;) {
    const std::string key = face_.nextKey(true);
    if (key == keys::extended(keys::kForeignCharacter)) {
      face_.beep();  // a character the line cannot hold
      continue;
    }
    const std::optional<std::uint8_t> code = typedCode(key);
    if (!code) continue;  // other extended keys do not edit the line
    if (isControlKey(key, keys::kEnter)) break;
    if (isControlKey(key, keys::kBreak)) {
      screen_.setCursorVisible(false);
      screen_.lineBreak();
      screen_.writeText(kBreakText);
      throw BreakRequested{};
    }
    if (isControlKey(key, keys::kBackspace)) {
      if (!line.empty()) eraseLastCharacter(line);
    } else if (isControlKey(key, keys::kEscape)) {
      while (!line.empty()) eraseLastCharacter(line);
    } else if (line.size() >= kLineLimit) {
      face_.beep();
    } else {
      screen_.putCharacter(*code);
      line.push_back(static_cast<char>(*code));
    }
  }
  screen_.setCursorVisible(false);
  screen_.lineBreak();
  return line;
}

void Console::eraseLastCharacter(std::string& line) {
  assert(!line.empty());
  line.pop_back();
  screen_.stepCursorBack();
  screen_.blankCellAtCursor();
}

// The nearest row above the cursor that shows anything: the program's closing words.
std::string Console::lastLineAboveCursor() const {
  for (int row = screen_.cursorRow() - 1; row >= 1; --row) {
    std::string text = screen_.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) return text;
  }
  return {};
}

void Console::redoFromStart() { screen_.writeLine("?Redo from start"); }

}  // namespace noctilumen
