// The curses face: every model cell drawn as its code page 437 glyph in its PC colour, keys
// read byte by byte and decoded here, and the signals of a terminal program answered between
// keys. The only file of the program that speaks to curses.
#include "console/terminal_face.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/face_text.h"
#include "console/key_decoding.h"
#include "console/terminal_signals.h"

namespace noctilumen {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, white) in curses.
constexpr std::array<short, 8> kCursesColours = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                 COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};
constexpr int kBrightBit = 8;
constexpr int kBlinkBit = colours::kBlinking;
constexpr int kEscapeDelayMilliseconds = 25;

// Cursor normal, attributes off, keypad off, alternate screen off.
constexpr std::array<const char*, 4> kRestoreCapabilities = {"cnorm", "sgr0", "rmkx", "rmcup"};

attr_t attributesOf(int colour) {
  attr_t attributes = A_NORMAL;
  if (colour & kBrightBit) attributes |= A_BOLD;
  if (colour & kBlinkBit) attributes |= A_BLINK;
  return attributes;
}

chtype lineCharacter(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::horizontal:
      return ACS_HLINE;
    case LineGlyph::vertical:
      return ACS_VLINE;
    case LineGlyph::downAndRight:
      return ACS_ULCORNER;
    case LineGlyph::downAndLeft:
      return ACS_URCORNER;
    case LineGlyph::upAndRight:
      return ACS_LLCORNER;
    case LineGlyph::upAndLeft:
      return ACS_LRCORNER;
    case LineGlyph::verticalAndRight:
      return ACS_LTEE;
    case LineGlyph::verticalAndLeft:
      return ACS_RTEE;
    case LineGlyph::upAndHorizontal:
      return ACS_BTEE;
    case LineGlyph::downAndHorizontal:
      return ACS_TTEE;
    case LineGlyph::verticalAndHorizontal:
      return ACS_PLUS;
    case LineGlyph::block:
      return ACS_BLOCK;
    case LineGlyph::checkerboard:
      return ACS_CKBOARD;
    case LineGlyph::degree:
      return ACS_DEGREE;
    case LineGlyph::plusMinus:
      return ACS_PLMINUS;
    case LineGlyph::bullet:
      return ACS_BULLET;
    case LineGlyph::arrowUp:
      return ACS_UARROW;
    case LineGlyph::arrowDown:
      return ACS_DARROW;
    case LineGlyph::arrowLeft:
      return ACS_LARROW;
    case LineGlyph::arrowRight:
      return ACS_RARROW;
    case LineGlyph::pi:
      return ACS_PI;
    case LineGlyph::lessEqual:
      return ACS_LEQUAL;
    case LineGlyph::greaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::sterling:
      return ACS_STERLING;
    case LineGlyph::none:
      break;
  }
  return 0;
}

TerminalKey terminalKeyOf(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) {
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::f1) + code - KEY_F(1));
  }
  switch (code) {
    case KEY_HOME:
      return TerminalKey::home;
    case KEY_UP:
      return TerminalKey::up;
    case KEY_PPAGE:
      return TerminalKey::pageUp;
    case KEY_LEFT:
      return TerminalKey::left;
    case KEY_RIGHT:
      return TerminalKey::right;
    case KEY_END:
      return TerminalKey::end;
    case KEY_DOWN:
      return TerminalKey::down;
    case KEY_NPAGE:
      return TerminalKey::pageDown;
    case KEY_IC:
      return TerminalKey::insert;
    case KEY_DC:
      return TerminalKey::del;
    case KEY_ENTER:
      return TerminalKey::enter;
    case KEY_BACKSPACE:
      return TerminalKey::backspace;
    default:
      return TerminalKey::other;
  }
}

std::string restoreBytes() {
  std::string bytes;
  for (const char* name : kRestoreCapabilities) {
    const char* capability = tigetstr(name);
    if (capability != nullptr && capability != reinterpret_cast<char*>(-1)) {
      bytes += withoutPadding(capability);
    }
  }
  return bytes;
}

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to say to it
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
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
  void suspend();
  void continueAfterStop();
  void resume();
  void readSize();
  void showWhole();
  void drawModel();
  void drawUnicodeRow(int row);
  void drawFallbackRow(int row);
  void drawTooSmallMessage();
  void placeCursor();
  void setCursorShown(bool shown);
  int readWaitingInput();
  void takeDecoded();
  bool waitForInput();

  SCREEN* terminal_ = nullptr;
  const TextScreen* screen_ = nullptr;
  termios foundModes_{};
  bool haveFoundModes_ = false;
  bool started_ = false;
  bool unicode_ = false;
  bool colours_ = false;
  bool tooSmall_ = false;
  int cursorShown_ = -1;  // as last set with curs_set; -1 when not known
  KeyDecoder decoder_;
  std::vector<DecodedInput> decoded_;
  std::deque<std::string> keys_;
};

// The handlers go in before curses starts, so that curses installs none of its own.
bool CursesFace::start(std::string& error) {
  haveFoundModes_ = tcgetattr(STDIN_FILENO, &foundModes_) == 0;
  installSignalHandlers();
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    restoreSignalHandlers();
    const char* type = std::getenv("TERM");
    error = (type == nullptr || *type == '\0')
                ? std::string{"the terminal type is not set (TERM is empty)"}
                : "the terminal type '" + std::string{type} + "' is not known";
    return false;
  }
  started_ = true;
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return true;
}

void CursesFace::open(const TextScreen& screen) {
  screen_ = &screen;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Every refresh is finished even with keys waiting; they wait in the queue instead.
  typeahead(-1);
  set_escdelay(kEscapeDelayMilliseconds);
  setCursorShown(false);
  setUpColours();
  if (haveFoundModes_) setCrashRestore(restoreBytes(), foundModes_);
  readSize();
}

void CursesFace::setUpColours() {
  colours_ = has_colors() && start_color() == OK && COLOR_PAIRS > 8;
  if (!colours_) return;
  for (std::size_t i = 0; i < kCursesColours.size(); ++i) {
    init_pair(static_cast<short>(i + 1), kCursesColours[i], COLOR_BLACK);
  }
}

void CursesFace::present() {
  if (!started_ || screen_ == nullptr) return;
  if (takeResize()) {
    readSize();
    return;
  }
  if (tooSmall_) return;
  drawModel();
  placeCursor();
  refresh();
}

std::string CursesFace::nextKey(bool wait) {
  if (!started_) throw InputEnded{};
  for (;;) {
    answerSignals();
    readWaitingInput();
    if (!tooSmall_ && !keys_.empty()) {
      std::string key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (!wait) return {};
    // Woken with input waiting, yet not a byte to read: the input has ended. Waiting again
    // would return at once, for ever.
    if (waitForInput() && readWaitingInput() == 0 && errno != EINTR) throw InputEnded{};
  }
}

void CursesFace::beep() {
  if (started_) ::beep();
}

void CursesFace::close(std::string_view lastWords) {
  if (!started_) return;
  started_ = false;
  if (screen_ != nullptr && !tooSmall_) {
    drawModel();
    placeCursor();
    refresh();
  }
  endwin();
  delscreen(terminal_);
  terminal_ = nullptr;
  if (haveFoundModes_) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes_);
  clearCrashRestore();
  restoreSignalHandlers();
  if (!lastWords.empty()) {
    writeAll(unicode_ ? cp437TextToUtf8(lastWords) : cp437TextToAscii(lastWords));
    writeAll("\n");
  }
}

void CursesFace::answerSignals() {
  if (const int signal = takeTerminationSignal()) throw TerminationRequested{signal};
  if (takeHangUp()) throw InputEnded{};
  if (takeSuspendRequest()) suspend();
  if (takeContinued()) continueAfterStop();
  if (takeResize()) readSize();
}

// Like any terminal program: the terminal back as it was found, the process stopped, and on
// return the program's terminal modes and the whole screen again. Queued keys stay queued.
void CursesFace::suspend() {
  endwin();
  stopProcess();
  resume();
}

// After a stop from outside, whoever had the terminal meanwhile may have changed its modes and
// its screen: the terminal is handed over and taken back, as after a suspension.
void CursesFace::continueAfterStop() {
  endwin();
  resume();
}

void CursesFace::resume() {
  takeContinued();
  cursorShown_ = -1;
  keypad(stdscr, TRUE);
  clearok(curscr, TRUE);
  readSize();
}

// Takes the window's size from the terminal and shows the screen whole, or the request to
// enlarge the window while it is smaller than the screen.
void CursesFace::readSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  showWhole();
}

void CursesFace::showWhole() {
  if (screen_ == nullptr) return;
  erase();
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
  for (int row = 1; row <= kScreenRows; ++row) {
    if (unicode_) {
      drawUnicodeRow(row);
    } else {
      drawFallbackRow(row);
    }
  }
}

void CursesFace::drawUnicodeRow(int row) {
  std::array<cchar_t, kScreenColumns> line{};
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen_->cell(row, column);
    const std::array<wchar_t, 2> glyph = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
    const short pair = colours_ ? static_cast<short>((cell.colour & 7) + 1) : 0;
    setcchar(&line[column - 1], glyph.data(), attributesOf(cell.colour), pair, nullptr);
  }
  mvadd_wchnstr(row - 1, 0, line.data(), kScreenColumns);
}

void CursesFace::drawFallbackRow(int row) {
  std::array<chtype, kScreenColumns> line{};
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen_->cell(row, column);
    const FallbackGlyph glyph = fallbackGlyph(cell.code);
    chtype character = lineCharacter(glyph.line);
    if (character == 0) character = static_cast<unsigned char>(glyph.ascii);
    const chtype colour = colours_ ? COLOR_PAIR((cell.colour & 7) + 1) : 0;
    line[column - 1] = character | attributesOf(cell.colour) | colour;
  }
  mvaddchnstr(row - 1, 0, line.data(), kScreenColumns);
}

void CursesFace::drawTooSmallMessage() {
  const std::string message = "Noctilumen needs a window of at least 80 by 25; this one is " +
                              std::to_string(COLS) + " by " + std::to_string(LINES) +
                              ". Please enlarge it.";
  const std::vector<std::string> lines = wrapWords(message, COLS);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvaddnstr(row, 0, lines[row].c_str(), COLS);
  }
}

void CursesFace::placeCursor() {
  const bool shown = screen_->cursorVisible();
  if (shown) move(screen_->cursorRow() - 1, screen_->cursorColumn() - 1);
  setCursorShown(shown);
}

void CursesFace::setCursorShown(bool shown) {
  if (cursorShown_ == static_cast<int>(shown)) return;
  curs_set(shown ? 1 : 0);
  cursorShown_ = shown;
}

// Reads every byte and key that is already there; returns how many.
int CursesFace::readWaitingInput() {
  int count = 0;
  for (;;) {
    errno = 0;
    const int code = getch();
    if (code == ERR) return count;
    ++count;
    if (code == KEY_RESIZE) continue;  // a resize is answered from its signal
    decoded_.clear();
    if (code >= KEY_MIN) {
      decoder_.decodeKey(terminalKeyOf(code), decoded_);
    } else {
      decoder_.decodeByte(static_cast<std::uint8_t>(code), decoded_);
    }
    takeDecoded();
  }
}

void CursesFace::takeDecoded() {
  for (const DecodedInput& input : decoded_) {
    switch (input.kind) {
      case DecodedInput::Kind::key:
        keys_.push_back(input.key);
        break;
      case DecodedInput::Kind::beep:
        ::beep();
        break;
      case DecodedInput::Kind::suspend:
        suspend();
        break;
    }
  }
}

// Blocks without using the processor until input or a signal comes. Returns true when input
// is waiting; a hang-up ends the input.
bool CursesFace::waitForInput() {
  const sigset_t unblocked = blockNotedSignals();
  if (anySignalNoted()) {
    restoreSignalMask(unblocked);
    return false;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int result = ppoll(&input, 1, nullptr, &unblocked);
  const int error = errno;
  restoreSignalMask(unblocked);
  if (result < 0) {
    if (error == EINTR) return false;
    throw InputEnded{};
  }
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) throw InputEnded{};
  return true;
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
