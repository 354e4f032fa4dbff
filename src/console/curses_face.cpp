// The curses face: every model cell drawn as its code page 437 glyph in its PC colour, the
// window's size followed, the terminal handed over on a suspension and handed back at the end.
// The only file of the program that speaks to curses.
#include "console/terminal_face.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/face_text.h"
#include "console/keys.h"
#include "console/terminal_keyboard.h"
#include "console/terminal_signals.h"

namespace noctilumen {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, white) in curses.
constexpr std::array<short, 8> kCursesColours = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                 COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};
constexpr int kBrightBit = 8;
constexpr int kBlinkBit = colours::kBlinking;
// Only the title screen's prompt uses row 25, so a window of 24 rows can show every screen: it
// hides row 25 while that row is blank, and row 1 (the top edge of the title's frame) while not.
constexpr int kLeastRows = kScreenRows - 1;
// How long the terminal may take to say where its cursor is when the program ends.
constexpr std::chrono::milliseconds kCursorReportWait{250};

attr_t attributesOf(int colour) {
  attr_t attributes = A_NORMAL;
  if (colour & kBrightBit) attributes |= A_BOLD;
  if (colour & kBlinkBit) attributes |= A_BLINK;
  return attributes;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

// Cursor normal, attributes off, keypad off, alternate screen off.
std::string restoreBytes() {
  return capability("cnorm") + capability("sgr0") + capability("rmkx") + capability("rmcup");
}

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to say to it
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string terminalType() {
  const char* type = std::getenv("TERM");
  return type == nullptr ? std::string{} : std::string{type};
}

class CursesFace : public ConsoleFace {
 public:
  ~CursesFace() override { close({}); }

  bool start(std::string& error);
  void open(const TextScreen& screen) override;
  void present() override;
  std::string nextKey(bool wait) override;
  void beep() override;
  void close(std::string_view lastWords) override;

 private:
  void setUpColours();
  void answerSignals();
  void takeInput();
  void take(const std::vector<DecodedInput>& inputs);
  void waitForKeyboard();
  void suspend();
  void continueAfterStop();
  void readWindowSize();
  void adoptWindowSize();
  void paint();
  void drawModel();
  void drawRow(const std::array<Cell, kScreenColumns>& cells, int terminalRow);
  cchar_t glyphOf(const Cell& cell) const;
  void drawTooSmallMessage();
  void placeCursor();
  void setCursorShown(bool shown);
  int firstShownRow() const;
  int terminalRowOf(int modelRow) const;
  std::string cursorTo(int terminalRow, int terminalColumn) const;
  std::string whereTheShellGoesOn() const;
  bool alternateScreenTookEffect();
  std::string inTerminalGlyphs(std::string_view codes) const;
  void handBack(std::string_view lastWords);

  SCREEN* terminal_ = nullptr;
  const TextScreen* screen_ = nullptr;
  TerminalKeyboard keyboard_{STDIN_FILENO};
  termios foundModes_{};
  bool haveFoundModes_ = false;
  bool started_ = false;
  bool unicode_ = false;
  bool colours_ = false;
  bool tooSmall_ = false;
  int cursorShown_ = -1;  // as last set with curs_set; -1 when not known
  // The model's rows as last handed to curses, so that a row that did not change is not drawn
  // again; not valid after curses' own copy was erased, or once the rows shown have moved.
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> drawn_{};
  bool drawnValid_ = false;
  int drawnFirstRow_ = 1;
  // A blank in each colour, made once: most cells of every screen are blank.
  std::array<cchar_t, 32> blanks_{};
};

// The handlers go in before curses starts, so that curses installs none of its own. A terminal
// the face cannot draw on is refused before curses has written a byte: curses holds its
// start-up sequences until its first output, and deleting its screen would write them, so a
// refused screen is left for the end of the process to free.
bool CursesFace::start(std::string& error) {
  const std::string type = terminalType();
  if (type.empty()) {
    error = "the terminal type is not set (TERM is empty)";
    return false;
  }
  haveFoundModes_ = tcgetattr(STDIN_FILENO, &foundModes_) == 0;
  installSignalHandlers();
  terminal_ = newterm(nullptr, stdout, stdin);
  const bool placesCursor =
      terminal_ != nullptr && !capability("cup").empty() && !capability("clear").empty();
  if (!placesCursor) {
    error = terminal_ == nullptr
                ? "the terminal type '" + type + "' is not known"
                : "the terminal type '" + type + "' cannot place the cursor or clear the screen";
    terminal_ = nullptr;
    if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
    restoreSignalHandlers();
    return false;
  }
  started_ = true;
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return true;
}

// Keys are read as bytes and decoded by the keyboard, so curses' own key recognition (keypad)
// stays off: every sequence a terminal sends is decoded alike, on every terminal type.
void CursesFace::open(const TextScreen& screen) {
  screen_ = &screen;
  raw();
  noecho();
  nonl();
  // Every refresh is finished even with keys waiting; they wait in the queue instead.
  typeahead(-1);
  setCursorShown(false);
  setUpColours();
  for (std::size_t colour = 0; colour < blanks_.size(); ++colour) {
    blanks_[colour] = glyphOf({kBlank, static_cast<std::uint8_t>(colour)});
  }
  if (haveFoundModes_) setCrashRestore(restoreBytes(), foundModes_);
  // The screen is first drawn when the program first waits, with what it shows by then.
  readWindowSize();
}

void CursesFace::setUpColours() {
  colours_ = has_colors() && start_color() == OK && COLOR_PAIRS > 8;
  if (!colours_) return;
  for (std::size_t i = 0; i < kCursesColours.size(); ++i) {
    init_pair(static_cast<short>(i + 1), kCursesColours[i], COLOR_BLACK);
  }
}

void CursesFace::present() {
  if (started_ && screen_ != nullptr) paint();
}

std::string CursesFace::nextKey(bool wait) {
  if (!started_) throw InputEnded{};
  for (;;) {
    answerSignals();
    takeInput();
    if (!tooSmall_ && !keyboard_.queue().empty()) return keyboard_.queue().pop();
    // Nothing more waits: the keys refused since the last wait beep once.
    if (keyboard_.queue().takeBeep()) ::beep();
    if (!wait) return {};
    waitForKeyboard();
  }
}

void CursesFace::beep() {
  if (started_) keyboard_.queue().noteRefusal();
}

void CursesFace::close(std::string_view lastWords) {
  if (!started_) return;
  started_ = false;
  if (screen_ != nullptr) {
    handBack(lastWords);
    delscreen(terminal_);
  } else if (haveFoundModes_) {
    // Never shown: nothing to take back. Deleting the screen would write curses' start-up
    // sequences, which it holds until its first output; the process's end frees it instead.
    tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  }
  terminal_ = nullptr;
  clearCrashRestore();
  restoreSignalHandlers();
}

void CursesFace::answerSignals() {
  if (const int signal = takeTerminationSignal()) throw TerminationRequested{signal};
  if (takeHangUp()) throw InputEnded{};
  if (takeSuspendRequest()) suspend();
  if (takeContinued()) continueAfterStop();
  if (takeResize()) adoptWindowSize();
}

void CursesFace::takeInput() {
  std::vector<DecodedInput> inputs;
  const TerminalKeyboard::Read read = keyboard_.readWaiting(inputs);
  take(inputs);
  if (read == TerminalKeyboard::Read::ended) throw InputEnded{};
}

// Keys typed while the window is too small to show the screen are refused: the user could not
// see what they would answer. Keys typed while it was shown wait in the queue.
void CursesFace::take(const std::vector<DecodedInput>& inputs) {
  for (const DecodedInput& input : inputs) {
    switch (input.kind) {
      case DecodedInput::Kind::key:
        if (!tooSmall_) {
          keyboard_.queue().push(input.key);
        } else if (input.key == std::string(1, keys::kBreak)) {
          throw BreakWhileHidden{};
        } else {
          keyboard_.queue().noteRefusal();
        }
        break;
      case DecodedInput::Kind::suspend:
        suspend();
        break;
    }
  }
}

void CursesFace::waitForKeyboard() {
  switch (keyboard_.waitForInput()) {
    case TerminalKeyboard::Wait::timedOut: {
      std::vector<DecodedInput> inputs;
      keyboard_.expire(inputs);
      take(inputs);
      break;
    }
    case TerminalKeyboard::Wait::ended:
      throw InputEnded{};
    case TerminalKeyboard::Wait::input:
    case TerminalKeyboard::Wait::signal:
      break;
  }
}

// Like any terminal program: the terminal back as it was found, the process stopped, and on
// return the program's terminal modes and the whole screen again. Queued keys stay queued.
void CursesFace::suspend() {
  endwin();
  stopProcess();
  continueAfterStop();
}

// After a stop, whoever had the terminal meanwhile may have changed its modes and its screen:
// the terminal is handed over (a second endwin does nothing) and taken back whole.
void CursesFace::continueAfterStop() {
  endwin();
  takeContinued();
  cursorShown_ = -1;
  adoptWindowSize();
}

void CursesFace::readWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kLeastRows || COLS < kScreenColumns;
}

// The one place a change of the window's size is answered. What the terminal kept or reflowed
// of the old screen is not trusted: the next refresh clears it and draws every cell anew.
void CursesFace::adoptWindowSize() {
  if (screen_ == nullptr) return;
  readWindowSize();
  clearok(curscr, TRUE);
  erase();
  drawnValid_ = false;
  paint();
}

void CursesFace::paint() {
  if (tooSmall_) {
    drawTooSmallMessage();
    setCursorShown(false);
  } else {
    drawModel();
    placeCursor();
  }
  refresh();
}

void CursesFace::drawModel() {
  const int first = firstShownRow();
  if (first != drawnFirstRow_) drawnValid_ = false;
  drawnFirstRow_ = first;
  for (int row = first; row <= kScreenRows && row - first < LINES; ++row) {
    const std::array<Cell, kScreenColumns>& cells = screen_->rowCells(row);
    std::array<Cell, kScreenColumns>& drawn = drawn_[static_cast<std::size_t>(row - 1)];
    if (drawnValid_ && cells == drawn) continue;
    drawRow(cells, row - first);
    drawn = cells;
  }
  drawnValid_ = true;
}

cchar_t CursesFace::glyphOf(const Cell& cell) const {
  const std::array<wchar_t, 2> glyph = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
  const short pair = colours_ ? static_cast<short>((cell.colour & 7) + 1) : 0;
  cchar_t character{};
  setcchar(&character, glyph.data(), attributesOf(cell.colour), pair, nullptr);
  return character;
}

void CursesFace::drawRow(const std::array<Cell, kScreenColumns>& cells, int terminalRow) {
  if (unicode_) {
    std::array<cchar_t, kScreenColumns> line{};
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const Cell& cell = cells[column];
      line[column] = cell.code == kBlank ? blanks_[cell.colour & 31] : glyphOf(cell);
    }
    mvadd_wchnstr(terminalRow, 0, line.data(), kScreenColumns);
    return;
  }
  std::array<chtype, kScreenColumns> line{};
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const Cell& cell = cells[column];
    const FallbackGlyph glyph = fallbackGlyph(cell.code);
    const chtype character = glyph.alternateLetter != 0 ? NCURSES_ACS(glyph.alternateLetter)
                                                        : static_cast<unsigned char>(glyph.ascii);
    const chtype colour = colours_ ? COLOR_PAIR((cell.colour & 7) + 1) : 0;
    line[column] = character | attributesOf(cell.colour) | colour;
  }
  mvaddchnstr(terminalRow, 0, line.data(), kScreenColumns);
}

void CursesFace::drawTooSmallMessage() {
  const std::string message =
      "Noctilumen needs a window of at least " + std::to_string(kScreenColumns) + " by " +
      std::to_string(kLeastRows) + "; this one is " + std::to_string(COLS) + " by " +
      std::to_string(LINES) + ". Please enlarge it, or press Ctrl+C to quit.";
  const std::vector<std::string> wrapped = wrapWords(message, COLS);
  for (int row = 0; row < LINES && row < static_cast<int>(wrapped.size()); ++row) {
    mvaddnstr(row, 0, wrapped[row].c_str(), COLS);
  }
}

void CursesFace::placeCursor() {
  const int row = terminalRowOf(screen_->cursorRow());
  const bool shown = screen_->cursorVisible() && row >= 0;
  if (shown) move(row, screen_->cursorColumn() - 1);
  setCursorShown(shown);
}

void CursesFace::setCursorShown(bool shown) {
  if (cursorShown_ == static_cast<int>(shown)) return;
  curs_set(shown ? 1 : 0);
  cursorShown_ = shown;
}

int CursesFace::firstShownRow() const {
  if (LINES >= kScreenRows) return 1;
  const std::array<Cell, kScreenColumns>& bottom = screen_->rowCells(kScreenRows);
  const bool blank =
      std::all_of(bottom.begin(), bottom.end(), [](const Cell& c) { return c.code == kBlank; });
  return blank ? 1 : 2;
}

// The terminal row (from 0) that shows a model row, or -1 when the window hides it.
int CursesFace::terminalRowOf(int modelRow) const {
  const int row = modelRow - firstShownRow();
  return row >= 0 && row < LINES ? row : -1;
}

std::string CursesFace::cursorTo(int terminalRow, int terminalColumn) const {
  const std::string address = capability("cup");
  return withoutPadding(tiparm(address.c_str(), terminalRow, terminalColumn));
}

// Where the program's screen stays after the end, the shell goes on at the start of the row
// below the program's last words (the cursor's row once its line is ended).
std::string CursesFace::whereTheShellGoesOn() const {
  const int cursorRow = terminalRowOf(screen_->cursorRow());
  const int row = cursorRow < 0 ? LINES : cursorRow + (screen_->cursorColumn() > 1 ? 1 : 0);
  if (row >= LINES) return cursorTo(LINES - 1, 0) + "\r\n";
  return cursorTo(row, 0);
}

// Leaves the alternate screen and asks the terminal where the cursor stands, having put it in
// the top right corner first: a terminal that really left an alternate screen has put it back
// where the shell had it; one that ignores the alternate screen (a multiplexer with it switched
// off) still has it in the corner. Without an answer, the terminal's description is believed.
bool CursesFace::alternateScreenTookEffect() {
  writeAll(cursorTo(0, COLS - 1) + capability("rmcup") + "\x1B[6n");
  const auto position = keyboard_.awaitCursorReport(kCursorReportWait);
  return !position || *position != CursorPosition{1, COLS};
}

std::string CursesFace::inTerminalGlyphs(std::string_view codes) const {
  return unicode_ ? cp437TextToUtf8(codes) : cp437TextToAscii(codes);
}

// The hand-back at the end of a run. curses' own (endwin) would move the cursor to the bottom
// row, which is wrong where the program's screen stays; the face writes its own instead.
void CursesFace::handBack(std::string_view lastWords) {
  const bool shown = !tooSmall_;
  if (shown) paint();
  const bool alternate = !capability("smcup").empty() && !capability("rmcup").empty();
  // The last words are written after leaving only where the user would not see them otherwise.
  bool sayWords = !lastWords.empty() && (alternate || !shown);
  std::string ending;
  if (!shown) {
    ending = capability("clear") + (alternate ? capability("rmcup") : "");
  } else if (alternate && sayWords) {
    sayWords = alternateScreenTookEffect();
    if (!sayWords) ending = whereTheShellGoesOn();
  } else {
    ending = whereTheShellGoesOn() + (alternate ? capability("rmcup") : "");
  }
  ending += capability("sgr0") + capability("cnorm") + capability("rmkx");
  if (sayWords) ending += inTerminalGlyphs(lastWords) + "\r\n";
  reset_shell_mode();
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  writeAll(ending);
}

}  // namespace

std::unique_ptr<ConsoleFace> makeTerminalFace(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  // Glyphs and typed characters follow the user's character set; nothing else of the locale
  // matters (numbers are read without it), so only LC_CTYPE is loaded.
  std::setlocale(LC_CTYPE, "");
  auto face = std::make_unique<CursesFace>();
  if (!face->start(error)) return nullptr;
  return face;
}

}  // namespace noctilumen
