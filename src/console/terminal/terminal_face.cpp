// The terminal face: every model cell drawn as its code page 437 glyph in its PC colour (the
// bytes from the screen painter, written once per paint, when no key is waiting), the window's
// size followed, the terminal handed over on a suspension and handed back at the end
// (the bytes of the hand-over come from terminal_handback). The terminal's description is read
// once, at the start (terminal_description), from the terminal database: no terminal library
// is involved, so nothing reaches the terminal but the face's own writes.
#include "console/terminal/terminal_face.h"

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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/terminal/capability_text.h"
#include "console/terminal/paint_strings.h"
#include "console/terminal/parameter_expansion.h"
#include "console/terminal/screen_painter.h"
#include "console/terminal/terminal_description.h"
#include "console/terminal/terminal_handback.h"
#include "console/terminal/terminal_keyboard.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_signals.h"
#include "console/word_wrap.h"

namespace noctilumen {
namespace {

// Only the title screen's prompt uses row 25, so a window of 24 rows can show every screen: it
// hides row 25 while that row is blank, and row 1 (the top edge of the title's frame) while not.
constexpr int kLeastRows = kScreenRows - 1;
// No description has a longer name: it would not fit a file's name. The library's answer to one
// would blame a missing database.
constexpr std::size_t kLongestTerminalType = 255;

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

class TerminalFace final : public ConsoleFace {
 public:
  TerminalFace() = default;
  TerminalFace(const TerminalFace&) = delete;
  TerminalFace& operator=(const TerminalFace&) = delete;
  ~TerminalFace() override { close({}); }

  bool start(std::string& error);
  void open(const TextScreen& screen) override;
  std::string nextKey(bool wait) override;
  void beep() override;
  void close(std::string_view lastWords) override;

 private:
  bool takeDescription(const std::string& type, std::string& error);
  bool coloursShown() const;
  void answerSignals();
  void takeInput();
  bool answer(TerminalKeyboard::Read read);
  void waitForKeyboard();
  void suspend();
  void takeBackAfterStop(bool handedOver);
  void readWindowSize();
  bool windowSizeChanged() const;
  void adoptWindowSize();
  void repaintWhole();
  void paint();
  std::string paintBytes();
  ShownScreen shownScreen() const;
  std::string tooSmallMessage() const;
  void ringBell();
  int firstShownRow() const;
  int terminalRowOf(int modelRow) const;
  std::string cursorTo(int terminalRow, int terminalColumn) const;
  std::string whereTheShellGoesOn() const;
  std::string inTerminalGlyphs(std::string_view codes) const;
  void handBack(std::string_view lastWords);

  const TextScreen* screen_ = nullptr;
  TerminalKeyboard keyboard_{STDIN_FILENO};
  TerminalOutput output_{STDOUT_FILENO};
  TerminalDescription terminal_;
  WindowSize window_;  // as the kernel last reported it
  termios foundModes_{};
  termios programModes_{};
  int rows_ = 0;  // the window's size, as the kernel or else the description gives it
  int columns_ = 0;
  bool haveFoundModes_ = false;
  bool started_ = false;
  bool unicode_ = false;
  bool tooSmall_ = false;
  int cursorShown_ = -1;  // as last painted; -1 when not known
  std::optional<ScreenPainter> painter_;
  bool paintDue_ = false;          // owed at this wait for a key, until it is made
  bool enteredAlternate_ = false;  // the alternate screen entered, at the first paint
};

// The handlers go in before the terminal's description is read. A terminal the face cannot
// draw on is refused before a byte is written to it.
bool TerminalFace::start(std::string& error) {
  const std::string type = terminalType();
  if (type.empty()) {
    error = "the terminal type is not set (TERM is empty)";
    return false;
  }
  if (type.size() > kLongestTerminalType) {
    error =
        "the terminal type in TERM (" + std::to_string(type.size()) + " characters) is not known";
    return false;
  }
  haveFoundModes_ = tcgetattr(STDIN_FILENO, &foundModes_) == 0;
  installSignalHandlers();
  if (!takeDescription(type, error)) {
    if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
    restoreSignalHandlers();
    return false;
  }
  started_ = true;
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return true;
}

// The description of `type`, where the face can draw with it: it places the cursor and clears
// the screen.
bool TerminalFace::takeDescription(const std::string& type, std::string& error) {
  std::optional<TerminalDescription> description = readTerminalDescription(type, error);
  if (!description) return false;
  // A cursor address that does not expand safely is none.
  if ((*description)[Capability::cursorAddress].empty() ||
      (*description)[Capability::clearScreen].empty()) {
    error = "the terminal type '" + type + "' cannot place the cursor or clear the screen";
    return false;
  }
  terminal_ = std::move(*description);
  return true;
}

// Raw keys, no echo, no translation of carriage returns or line feeds either way. Keys are read
// as bytes and decoded by the keyboard, so the keypad's own codes stay off: every sequence a
// terminal sends is decoded alike, on every terminal type.
void TerminalFace::open(const TextScreen& screen) {
  screen_ = &screen;
  programModes_ = foundModes_;
  programModes_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  programModes_.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  programModes_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  programModes_.c_cc[VMIN] = 1;
  programModes_.c_cc[VTIME] = 0;
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &programModes_);
  // A line feed that only moves down is the shortest move to the row below.
  const bool lineFeedMovesDown = haveFoundModes_;
  painter_.emplace(paintStrings(terminal_, lineFeedMovesDown, coloursShown()),
                   glyphTable(terminal_, unicode_));
  if (haveFoundModes_) setCrashRestore(restoreBytes(terminal_, false), foundModes_);
  // The screen is first drawn when the program first waits, with what it shows by then.
  readWindowSize();
}

// Eight colours in pairs on black, as the terminal's description gives them.
bool TerminalFace::coloursShown() const {
  return terminal_.colours >= 8 && terminal_.pairs > 8 &&
         !terminal_[Capability::foreground].empty() && !terminal_[Capability::background].empty();
}

std::string TerminalFace::nextKey(bool wait) {
  if (!started_) throw InputEnded{};
  paintDue_ = screen_ != nullptr;
  for (;;) {
    answerSignals();
    takeInput();
    if (!tooSmall_ && keyboard_.hasKey()) return keyboard_.takeKey();
    // Before blocking, and only then, the window's size is asked for: no SIGWINCH tells a change
    // without a controlling terminal, and the screen is painted for the size it has now.
    if (wait && windowSizeChanged()) {
      adoptWindowSize();
      continue;
    }
    // No key waits: the screen the user will see now. A key already typed would replace it at
    // once, so a paste paints only where it stops.
    if (paintDue_) paint();
    // Nothing more waits: the keys refused since the last wait beep once.
    if (keyboard_.takeBeep()) ringBell();
    if (!wait) return {};
    waitForKeyboard();
  }
}

void TerminalFace::beep() {
  if (started_) keyboard_.noteRefusal();
}

void TerminalFace::close(std::string_view lastWords) {
  if (!started_) return;
  started_ = false;
  holdEndingSignals();
  if (screen_ != nullptr) {
    handBack(lastWords);
  } else if (haveFoundModes_) {
    tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);  // never shown: only the modes to put back
  }
  clearCrashRestore();
  restoreSignalHandlers();
}

void TerminalFace::answerSignals() {
  if (const int signal = takeTerminationSignal()) throw TerminationRequested{signal};
  if (takeHangUp()) throw InputEnded{};
  if (takeSuspendRequest()) suspend();
  const bool continued = takeContinued();
  const bool resized = takeResize();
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

void TerminalFace::takeInput() {
  while (answer(keyboard_.readWaiting())) {
  }
}

// What the keyboard stopped at; true when it is to read on. Keys typed while the window is too
// small to show the screen are refused by the keyboard (the user could not see what they would
// answer), Ctrl+C among them ending the run; keys typed while it was shown wait in the queue.
bool TerminalFace::answer(TerminalKeyboard::Read read) {
  switch (read) {
    case TerminalKeyboard::Read::suspend:
      suspend();
      return true;
    case TerminalKeyboard::Read::breakWhileHidden:
      throw BreakWhileHidden{};
    case TerminalKeyboard::Read::ended:
      throw InputEnded{};
    case TerminalKeyboard::Read::some:
    case TerminalKeyboard::Read::none:
      break;
  }
  return false;
}

void TerminalFace::waitForKeyboard() {
  switch (keyboard_.waitForInput()) {
    case TerminalKeyboard::Wait::timedOut:
      if (answer(keyboard_.expire())) takeInput();
      break;
    case TerminalKeyboard::Wait::ended:
      throw InputEnded{};
    case TerminalKeyboard::Wait::input:
    case TerminalKeyboard::Wait::signal:
      break;
  }
}

// Like any terminal program: the terminal back as it was found, the process stopped, and on
// return the program's terminal modes and the whole screen again. Queued keys stay queued. The
// hand-over is the face's own, written once. Where SIGTSTP was ignored at the start, the
// program does not stop.
void TerminalFace::suspend() {
  if (!stopsAllowed()) return;
  // Cut short by an ending signal: the run ends instead, and its hand-back undoes everything.
  if (!output_.write(suspensionBytes(terminal_, cursorTo(rows_ - 1, 0)))) return;
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  clearCrashRestore();
  stopProcess();
  takeBackAfterStop(true);
}

// After a stop, whoever had the terminal meanwhile may have changed its modes and its screen.
// A stop from outside (SIGSTOP) handed nothing over: the alternate screen is not entered again,
// which would save the cursor where the program has it.
void TerminalFace::takeBackAfterStop(bool handedOver) {
  takeContinued();  // the continue that ended this stop
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &programModes_);
  if (haveFoundModes_) setCrashRestore(restoreBytes(terminal_, false), foundModes_);
  const bool cursorShown = cursorShown_ == 1;
  output_.write(handedOver
                    ? resumeBytes(terminal_, cursorShown)
                    : terminal_[cursorShown ? Capability::cursorNormal : Capability::cursorHidden]);
  adoptWindowSize();
}

void TerminalFace::readWindowSize() {
  window_ = kernelWindowSize();
  rows_ = window_.rows > 0 ? window_.rows : terminal_.lineCount;
  columns_ = window_.columns > 0 ? window_.columns : terminal_.columnCount;
  tooSmall_ = rows_ < kLeastRows || columns_ < kScreenColumns;
  keyboard_.refuseKeys(tooSmall_);
}

bool TerminalFace::windowSizeChanged() const {
  return screen_ != nullptr && kernelWindowSize() != window_;
}

// The one place a change of the window's size is answered.
void TerminalFace::adoptWindowSize() {
  if (screen_ == nullptr) return;
  readWindowSize();
  repaintWhole();
}

// What the terminal kept or reflowed of the old screen is not trusted, nor where it left the
// cursor: the painter forgets it, and its repaint starts from the top left corner with every
// cell erased and draws every cell anew.
void TerminalFace::repaintWhole() {
  painter_->forget();
  paint();
}

// The whole paint in one write.
void TerminalFace::paint() { output_.write(paintBytes()); }

// What the next paint writes; the alternate screen entered with the first.
std::string TerminalFace::paintBytes() {
  paintDue_ = false;
  std::string bytes;
  if (!enteredAlternate_) {
    bytes = terminal_[Capability::enterAlternate];
    enteredAlternate_ = true;
  }
  if (tooSmall_) {
    bytes += tooSmallMessage();
    painter_->forget();
    cursorShown_ = 0;
  } else {
    const ShownScreen shown = shownScreen();
    bytes += painter_->paint(shown);
    cursorShown_ = shown.cursorShown;
  }
  return bytes;
}

// The model's rows that the window shows, and the cursor where the window shows its row.
ShownScreen TerminalFace::shownScreen() const {
  ShownScreen shown;
  shown.windowColumns = columns_;
  const int first = firstShownRow();
  shown.rows.reserve(kScreenRows);
  for (int row = first; row <= kScreenRows && row - first < rows_; ++row) {
    shown.rows.push_back(screen_->rowCells(row));
  }
  const int cursorRow = terminalRowOf(screen_->cursorRow());
  shown.cursorShown = screen_->cursorVisible() && cursorRow >= 0;
  shown.cursorRow = std::max(cursorRow, 0);
  shown.cursorColumn = screen_->cursorColumn() - 1;
  return shown;
}

// In the terminal's own colours, on the whole window erased, with the cursor hidden.
std::string TerminalFace::tooSmallMessage() const {
  const std::string message =
      "Noctilumen needs a window of at least " + std::to_string(kScreenColumns) + " by " +
      std::to_string(kLeastRows) + "; this one is " + std::to_string(window_.columns) + " by " +
      std::to_string(window_.rows) + ". Please enlarge it, or press Ctrl+C to quit.";
  const std::vector<std::string> wrapped = wrapWords(message, columns_);
  std::string bytes = terminal_[Capability::attributesOff] + terminal_[Capability::clearScreen] +
                      terminal_[Capability::cursorHidden];
  for (int row = 0; row < rows_ && row < static_cast<int>(wrapped.size()); ++row) {
    bytes += cursorTo(row, 0) + wrapped[static_cast<std::size_t>(row)].substr(0, columns_);
  }
  return bytes;
}

// The terminal's bell, or its flash where it has none.
void TerminalFace::ringBell() {
  const std::string& bell = terminal_[Capability::bell];
  output_.write(bell.empty() ? terminal_[Capability::flash] : bell);
}

int TerminalFace::firstShownRow() const {
  if (rows_ >= kScreenRows) return 1;
  const std::array<Cell, kScreenColumns>& bottom = screen_->rowCells(kScreenRows);
  const bool blank =
      std::all_of(bottom.begin(), bottom.end(), [](const Cell& c) { return c.code == kBlank; });
  return blank ? 1 : 2;
}

// The terminal row (from 0) that shows a model row, or -1 when the window hides it.
int TerminalFace::terminalRowOf(int modelRow) const {
  const int row = modelRow - firstShownRow();
  return row >= 0 && row < rows_ ? row : -1;
}

std::string TerminalFace::cursorTo(int terminalRow, int terminalColumn) const {
  return withoutPadding(
      expandCheckedParameters(terminal_[Capability::cursorAddress], {terminalRow, terminalColumn}));
}

// Where the program's screen stays after the end, the shell goes on at the start of the row
// below the program's last words (the cursor's row once its line is ended).
std::string TerminalFace::whereTheShellGoesOn() const {
  const int cursorRow = terminalRowOf(screen_->cursorRow());
  const int row = cursorRow < 0 ? rows_ : cursorRow + (screen_->cursorColumn() > 1 ? 1 : 0);
  if (row >= rows_) return cursorTo(rows_ - 1, 0) + "\r\n";
  return cursorTo(row, 0);
}

std::string TerminalFace::inTerminalGlyphs(std::string_view codes) const {
  return unicode_ ? cp437TextToUtf8(codes) : cp437TextToAscii(codes);
}

// The hand-back at the end of a run: the screen left as the program last showed it, the cursor
// where the shell's next line goes.
void TerminalFace::handBack(std::string_view lastWords) {
  const bool shown = !tooSmall_;
  // A paint given up half-way left the terminal with part of it: the last one is whole.
  if (output_.stalled()) painter_->forget();
  if (shown) output_.writeLastPaint(paintBytes());
  const RunEnding ending{.screenShown = shown,
                         .lastWords = inTerminalGlyphs(lastWords),
                         .toShellLine = shown ? whereTheShellGoesOn() : std::string{}};
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  output_.handBack(endingBytes(terminal_, ending));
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
  auto face = std::make_unique<TerminalFace>();
  if (!face->start(error)) return nullptr;
  return face;
}

}  // namespace noctilumen
