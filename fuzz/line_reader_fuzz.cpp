// Any keys typed into the line reader, from any place on the screen: the lines it returns are
// the ones a simple model of the editing keys expects, never longer than 255 characters, the
// cursor stays on the screen, and the only ways out are a line, Ctrl+C and the end of the keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless_face.h"
#include "console/keys.h"
#include "console/line_parsing.h"
#include "invariant.h"

namespace noctilumen {
namespace {

using fuzz::require;

// The cursor, each time the reader waits for a key.
void checkCursor(const TextScreen& screen) {
  require(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows, "cursor row");
  require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns, "cursor column");
  require(screen.cursorVisible(), "the cursor shows while a line is typed");
}

// What the editing keys should make of the script: the finished lines, the beeps, and
// whether the script ends in Ctrl+C.
struct ExpectedTyping {
  std::vector<std::string> lines;
  int beeps = 0;
  bool breaks = false;
};

void typeCharacter(ExpectedTyping& typing, std::string& line, unsigned char code) {
  if (line.size() >= kLineLimit) {
    ++typing.beeps;
  } else {
    line.push_back(static_cast<char>(code));
  }
}

ExpectedTyping expectedTyping(std::string_view script) {
  ExpectedTyping typing;
  std::string line;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const auto code = static_cast<unsigned char>(script[i]);
    if (code == 0 && i + 1 < script.size()) {
      // An extended key, which does not edit the line but for a control code's glyph typed,
      // stored as that code; the one for a character the line cannot hold is refused with a beep.
      const std::string_view key = script.substr(i++, 2);
      if (const auto glyph = keys::typedGlyphCode(key)) typeCharacter(typing, line, *glyph);
      if (key == keys::extended(keys::kForeignCharacter)) ++typing.beeps;
    } else if (code == keys::kEnter) {
      typing.lines.push_back(line);
      line.clear();
    } else if (code == keys::kBreak) {
      typing.breaks = true;
      return typing;
    } else if (code == keys::kBackspace) {
      if (!line.empty()) line.pop_back();
    } else if (code == keys::kEscape) {
      line.clear();
    } else {  // every other key is a character, a Tab and the other control characters too
      typeCharacter(typing, line, code);
    }
  }
  return typing;
}

void checkCells(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      require(screen.cell(row, column).colour <= 31, "every cell's colour is 0 to 31");
    }
  }
}

struct ReaderSetup {
  bool readsNumbers;
  int row;
  int column;
  std::string prompt;
};

ReaderSetup readerSetup(const std::uint8_t* data) {
  return {(data[0] & 1) != 0, 1 + data[1] % kScreenRows, 1 + data[2] % kScreenColumns,
          std::string(data[3] % 100, 'P')};
}

// The reader's answers, line by line, as the model expects them, until the keys end or break.
void checkAnswers(Console& console, const ReaderSetup& setup, const ExpectedTyping& typing) {
  std::size_t next = 0;
  for (;;) {
    if (setup.readsNumbers) {
      const float value = console.readNumber(setup.prompt);
      require(std::isfinite(value), "readNumber returns a finite number");
      while (next < typing.lines.size() &&
             readNumberText(typing.lines[next]).outcome != NumberReading::Outcome::number) {
        ++next;
      }
      require(next < typing.lines.size(), "readNumber returns after a line that is a number");
      require(value == readNumberText(typing.lines[next]).value, "readNumber returns its value");
    } else {
      const std::string item = console.readLine(setup.prompt);
      require(item.size() <= kLineLimit, "a line holds at most 255 characters");
      while (next < typing.lines.size() && !readItemText(typing.lines[next])) ++next;
      require(next < typing.lines.size(), "readLine returns after a line of one item");
      require(item == *readItemText(typing.lines[next]), "readLine returns that item");
    }
    ++next;
    require(!console.screen().cursorVisible(), "the cursor is hidden once the line is read");
    checkCells(console.screen());
  }
}

}  // namespace
}  // namespace noctilumen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noctilumen;
  if (size < 4) return 0;
  const ReaderSetup setup = readerSetup(data);
  const std::string_view script{reinterpret_cast<const char*>(data) + 4, size - 4};
  const ExpectedTyping typing = expectedTyping(script);

  HeadlessFace face{script};
  face.onWait = checkCursor;
  Console console{face};
  console.openConsole();
  console.clearScreen();
  console.moveCursor(setup.row, setup.column);
  try {
    checkAnswers(console, setup, typing);
  } catch (const BreakRequested&) {
    fuzz::require(typing.breaks, "Ctrl+C is the only way to a break");
    const TextScreen& screen = console.screen();
    fuzz::require(screen.rowText(screen.cursorRow()).starts_with("*Break*"),
                  "\"*Break*\" at the start of a row");
  } catch (const InputEnded&) {
    fuzz::require(!typing.breaks, "the keys end only when no Ctrl+C came first");
  }
  fuzz::require(face.beeps() == typing.beeps,
                "a beep for every character past 255 or that no line can hold");
  checkCells(console.screen());
  return 0;
}
