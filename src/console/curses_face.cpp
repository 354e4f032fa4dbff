// The curses face: every model cell drawn as its code page 437 glyph in its PC colour, the
// window's size followed, the terminal handed over on a suspension and handed back at the end
// (the bytes of the hand-over come from terminal_handback). The only file of the program that
// speaks to curses.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/capability_text.h"
#include "console/colours.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/terminal_description.h"
#include "console/terminal_handback.h"
#include "console/terminal_keyboard.h"
#include "console/terminal_signals.h"
#include "console/word_wrap.h"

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
// The largest window curses is told of. The kernel reports up to 65535 by 65535, and curses
// keeps several copies of every cell; beyond these the screen is drawn in the top left corner
// of a window curses believes smaller, and memory stays bounded (about 25 MB at most).
constexpr int kMostRows = 300;
constexpr int kMostColumns = 1000;

attr_t attributesOf(int colour) {
  attr_t attributes = A_NORMAL;
  if (colour & kBrightBit) attributes |= A_BOLD;
  if (colour & kBlinkBit) attributes |= A_BLINK;
  return attributes;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is tigetstr's own answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(value);
}

TerminalStrings terminalStrings() {
  return {.enterAlternate = capability("smcup"),
          .leaveAlternate = capability("rmcup"),
          .clearScreen = capability("clear"),
          .cursorHidden = capability("civis"),
          .cursorNormal = capability("cnorm"),
          .attributesOff = capability("sgr0"),
          .keypadOff = capability("rmkx")};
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

struct WindowSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window's size as the kernel has it; zero where it does not know.
WindowSize kernelWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

WindowSize sizeForCurses(WindowSize window) {
  return {std::min(window.rows, kMostRows), std::min(window.columns, kMostColumns)};
}

// curses takes LINES and COLUMNS over the window's own size. They are set to the window's size,
// bounded, so that curses starts at the size it is later told on every change; where the kernel
// does not know the size, the terminal's description gives it.
void tellCursesTheWindowSize() {
  const WindowSize size = sizeForCurses(kernelWindowSize());
  if (size.rows > 0 && size.columns > 0) {
    setenv("LINES", std::to_string(size.rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(size.columns).c_str(), 1);
  } else {
    unsetenv("LINES");
    unsetenv("COLUMNS");
  }
}

class CursesFace final : public ConsoleFace {
 public:
  CursesFace() = default;
  CursesFace(const CursesFace&) = delete;
  CursesFace& operator=(const CursesFace&) = delete;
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
  void takeBackAfterStop(bool handedOver);
  void readWindowSize();
  bool windowSizeChanged() const;
  void adoptWindowSize();
  void repaintWhole();
  void paint();
  void drawModel();
  void drawRow(const std::array<Cell, kScreenColumns>& cells, int terminalRow);
  cchar_t glyphOf(const Cell& cell) const;
  void drawTooSmallMessage() const;
  void placeCursor();
  void setCursorShown(bool shown);
  int firstShownRow() const;
  int terminalRowOf(int modelRow) const;
  std::string cursorTo(int terminalRow, int terminalColumn) const;
  std::string whereTheShellGoesOn() const;
  std::string inTerminalGlyphs(std::string_view codes) const;
  void handBack(std::string_view lastWords);

  SCREEN* terminal_ = nullptr;
  const TextScreen* screen_ = nullptr;
  TerminalKeyboard keyboard_{STDIN_FILENO};
  TerminalStrings strings_;
  WindowSize window_;  // as the kernel last reported it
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
  tellCursesTheWindowSize();
  terminal_ = newterm(type.c_str(), stdout, stdin);
  const bool placesCursor =
      terminal_ != nullptr && !capability("cup").empty() && !capability("clear").empty();
  if (!placesCursor) {
    error = terminal_ == nullptr
                ? whyCursesCannotStart(type)
                : "the terminal type '" + type + "' cannot place the cursor or clear the screen";
    terminal_ = nullptr;
    if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
    restoreSignalHandlers();
    return false;
  }
  started_ = true;
  strings_ = terminalStrings();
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
  if (haveFoundModes_) setCrashRestore(restoreBytes(strings_, false), foundModes_);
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
  holdEndingSignals();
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

// Without a controlling terminal (setsid) no SIGWINCH comes: the size is also compared here, at
// every wait.
void CursesFace::answerSignals() {
  if (const int signal = takeTerminationSignal()) throw TerminationRequested{signal};
  if (takeHangUp()) throw InputEnded{};
  if (takeSuspendRequest()) suspend();
  const bool continued = takeContinued();
  const bool resized = takeResize() || windowSizeChanged();
  if (!continued && !resized) return;
  // Keys typed before the change count in the window they were typed in: typed while the screen
  // showed, they wait in the queue even if the window is now too small.
  takeInput();
  if (continued) {
    takeBackAfterStop(false);
  } else {
    adoptWindowSize();
  }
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
// return the program's terminal modes and the whole screen again. Queued keys stay queued. The
// hand-over is the face's own, written once; curses is not told, and on return it finds its
// modes, its cursor and its screen as it left them. Where SIGTSTP was ignored at the start, the
// program does not stop.
void CursesFace::suspend() {
  if (!stopsAllowed()) return;
  writeAll(suspensionBytes(strings_, cursorTo(LINES - 1, 0)));
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  clearCrashRestore();
  stopProcess();
  takeBackAfterStop(true);
}

// After a stop, whoever had the terminal meanwhile may have changed its modes and its screen.
// A stop from outside (SIGSTOP) handed nothing over: the alternate screen is not entered again,
// which would save the cursor where the program has it.
void CursesFace::takeBackAfterStop(bool handedOver) {
  takeContinued();  // the continue that ended this stop
  reset_prog_mode();
  if (haveFoundModes_) setCrashRestore(restoreBytes(strings_, false), foundModes_);
  const bool cursorShown = cursorShown_ == 1;
  writeAll(handedOver ? resumeBytes(strings_, cursorShown)
                      : (cursorShown ? strings_.cursorNormal : strings_.cursorHidden));
  adoptWindowSize();
}

void CursesFace::readWindowSize() {
  window_ = kernelWindowSize();
  const WindowSize bounded = sizeForCurses(window_);
  if (bounded.rows > 0 && bounded.columns > 0) resizeterm(bounded.rows, bounded.columns);
  tooSmall_ = LINES < kLeastRows || COLS < kScreenColumns;
}

bool CursesFace::windowSizeChanged() const {
  return screen_ != nullptr && kernelWindowSize() != window_;
}

// The one place a change of the window's size is answered.
void CursesFace::adoptWindowSize() {
  if (screen_ == nullptr) return;
  readWindowSize();
  repaintWhole();
}

// What the terminal kept or reflowed of the old screen is not trusted, nor where it left the
// cursor: the repaint starts from the top left corner with every cell erased, and curses, told
// that the cursor is there and that the screen it knew is gone, draws every cell anew.
void CursesFace::repaintWhole() {
  writeAll(repaintStartBytes(strings_));
  // mvcur writes through standard output's buffer, not curses' own: flushed at once, it comes
  // before the repaint (an absolute move to where the cursor already is).
  mvcur(-1, -1, 0, 0);
  std::fflush(stdout);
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
  const short pair = colours_ ? static_cast<short>((cell.colour & 7) + 1) : short{0};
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

void CursesFace::drawTooSmallMessage() const {
  const std::string message =
      "Noctilumen needs a window of at least " + std::to_string(kScreenColumns) + " by " +
      std::to_string(kLeastRows) + "; this one is " + std::to_string(window_.columns) + " by " +
      std::to_string(window_.rows) + ". Please enlarge it, or press Ctrl+C to quit.";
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

std::string CursesFace::inTerminalGlyphs(std::string_view codes) const {
  return unicode_ ? cp437TextToUtf8(codes) : cp437TextToAscii(codes);
}

// The hand-back at the end of a run. curses' own (endwin) would move the cursor to the bottom
// row, which is wrong where the program's screen stays; the face writes its own instead.
void CursesFace::handBack(std::string_view lastWords) {
  const bool shown = !tooSmall_;
  if (shown) paint();
  const RunEnding ending{.screenShown = shown,
                         .lastWords = inTerminalGlyphs(lastWords),
                         .toShellLine = shown ? whereTheShellGoesOn() : std::string{}};
  reset_shell_mode();
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  writeAll(endingBytes(strings_, ending));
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
