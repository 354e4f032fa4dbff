// The terminal face on a pseudo-terminal of its own, on a terminal type and in a character set
// the input chooses, with an escape delay it spells, driven by events: bytes typed, resizes,
// waits for a key, the cursor shown and moved, signals, and crashes (in a child). Nothing
// crashes, the memory stays bounded (the fuzzer's RSS limit), and however the run ends, the last
// bytes the face wrote hand the terminal back: the alternate screen left, the cursor shown, the
// attributes reset, the modes as they were found, no delay of the description written as text,
// and the process is to die of the signal that ended the run. A type the face cannot draw on is
// refused without a byte written. A crash writes the same hand-back and dies of its signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/console_face.h"
#include "console/terminal/terminal_face.h"
#include "console/terminal/terminal_keyboard.h"
#include "console/terminal/terminal_signals.h"
#include "console/text_screen.h"
#include "crafted_terminals.h"
#include "emulated_screen.h"
#include "invariant.h"

// The profile runtime's, present only in a coverage build.
extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

namespace noctilumen {
namespace {

using fuzz::require;
using fuzz::TerminalType;

// The signals an event may send: the ones the face answers between keys. SIGTSTP stops
// nothing here: the fuzzer runs in a process group of its own, orphaned, where the system
// ignores stops.
constexpr std::array kEventSignals = {SIGWINCH, SIGCONT, SIGTSTP, SIGINT,
                                      SIGTERM,  SIGHUP,  SIGUSR1, SIGALRM};
constexpr int kMostRows = 120;
constexpr int kMostColumns = 200;
// Waits and crashes take time (an escape delay, a fork): a few of each per input.
constexpr int kMostWaits = 8;
constexpr int kMostCrashes = 2;
// The longest escape delay an input may set, so that its waits stay short.
constexpr long kLongestDelayMs = 10;

// Written after the face has gone, so that the reader knows it has read everything.
constexpr std::string_view kEndMark = "\x1B_end of the run\x1B\\";

// Written after a paint, so that the reader can hand over all that came before it.
constexpr std::string_view kPaintMark = "\x1B_painted\x1B\\";

// Everything the face writes, read from the master side as it comes, up to the end mark. The
// other side stays open until the mark has been read: once it closes, the system may answer a
// read with EIO while bytes written before the close still wait, and they would be lost.
class Reader {
 public:
  explicit Reader(int master) : master_(master), thread_([this] { run(); }) {}
  // Once a paint mark has been written: what came since the last one.
  std::string sinceTheLastPaint() {
    std::unique_lock lock(mutex_);
    std::size_t mark = std::string::npos;
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
      mark = bytes_.find(kPaintMark, taken_);
      return mark != std::string::npos || ended_;
    });
    require(mark != std::string::npos, "everything written is read, up to the paint mark");
    std::string since = bytes_.substr(taken_, mark - taken_);
    taken_ = mark + kPaintMark.size();
    return since;
  }
  // Once the end mark has been written: all that came before it.
  std::string finish() {
    thread_.join();
    const std::size_t mark = bytes_.find(kEndMark);
    require(mark != std::string::npos, "everything written is read, up to the end mark");
    return bytes_.substr(0, mark);
  }

 private:
  void run() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    char buffer[4096];
    for (bool ended = false; !ended;) {
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      const std::lock_guard lock(mutex_);
      if (count > 0) {
        const std::size_t searchFrom = bytes_.size() - std::min(bytes_.size(), kEndMark.size());
        bytes_.append(buffer, static_cast<std::size_t>(count));
        ended = bytes_.find(kEndMark, searchFrom) != std::string::npos;
      }
      ended_ = ended = ended || count <= 0;
      arrived_.notify_all();
    }
  }
  int master_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string bytes_;
  std::size_t taken_ = 0;
  bool ended_ = false;
  std::thread thread_;
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool endsAfterLast(const std::string& bytes, std::string_view opened, std::string_view closed) {
  const std::size_t open = bytes.rfind(opened);
  return open == std::string::npos || bytes.find(closed, open) != std::string::npos;
}

// Keys are shown as they come, so that every key moves the screen and the face repaints. A
// dollar sign is shown as '?', so that "$<" in what the face writes can only be a delay of the
// terminal's description, which the face must not write.
void show(TextScreen& screen, const std::string& key) {
  for (char c : key) screen.putCharacter(static_cast<std::uint8_t>(c == 0 || c == '$' ? '?' : c));
}

void setSize(int fd, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &size);
}

// The signals the face's ending left held and pending are dropped, for the next input; the
// handlers they had (the fuzzer's own) stay.
void releaseHeldSignals(const sigset_t& mask) {
  sigset_t pending;
  sigpending(&pending);
  std::array<struct sigaction, NSIG> kept{};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&pending, signal) == 1) sigaction(signal, &ignore, &kept[signal]);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&pending, signal) == 1) sigaction(signal, &kept[signal], nullptr);
  }
}

// The terminal's line discipline takes typed bytes in later, on a kernel worker: they are
// waited for until the terminal's side holds them, so that they are taken under the modes the
// face has set. Taken after the face has given the found modes back, they would be echoed (after
// the end mark) or, a Ctrl+S among them, stop the output before the end mark is written.
void type(int master, const std::uint8_t* bytes, std::size_t length) {
  int before = 0;
  ioctl(STDIN_FILENO, TIOCINQ, &before);
  const ssize_t written = write(master, bytes, length);
  require(written == static_cast<ssize_t>(length), "the typed bytes are written");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int held = 0; ioctl(STDIN_FILENO, TIOCINQ, &held) == 0 && held < before + written;) {
    require(std::chrono::steady_clock::now() < deadline, "the typed bytes reach the terminal");
    std::this_thread::yield();
  }
}

// The escape delay ESCDELAY asks for, as the manual words it: whole milliseconds from 0 to
// 10000 in decimal digits alone, anything else ignored.
std::optional<long> modelEscapeDelay(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), 10001L);
  }
  if (value > 10000) return std::nullopt;
  return value;
}

// The run's settings, from the first bytes: the terminal type and character set, then the text
// of ESCDELAY (its length, then its bytes). The delay the face is to read must agree with the
// model; a long one is left unset, so that waits stay short.
struct Setup {
  const TerminalType* type = nullptr;
  bool unicode = true;
  std::size_t eventsAt = 0;
};

Setup readSetup(const std::uint8_t* data, std::size_t size) {
  Setup setup;
  const auto& types = fuzz::terminalTypes();
  const std::uint8_t first = size > 0 ? data[0] : 0;
  setup.type = &types[first % types.size()];
  setup.unicode = (first / types.size()) % 2 == 0;
  const std::size_t length = size > 1 ? data[1] % 8 : 0;
  const std::size_t start = std::min<std::size_t>(2, size);
  const std::string delay(reinterpret_cast<const char*>(data) + start,
                          std::min(length, size - start));
  setup.eventsAt = start + delay.size();
  const std::optional<long> model = modelEscapeDelay(delay);
  const auto parsed = escapeDelayFrom(delay);
  require(parsed.has_value() == model.has_value() && (!model || parsed->count() == *model),
          "ESCDELAY is read as whole milliseconds in digits alone, 0 to 10000");
  unsetenv("ESCDELAY");
  if (length > 0 && (!model || *model <= kLongestDelayMs)) setenv("ESCDELAY", delay.c_str(), 1);
  setenv("TERM", setup.type->name.c_str(), 1);
  setenv("LC_ALL", setup.unicode ? "C.UTF-8" : "C", 1);
  return setup;
}

// Written by the handler of SIGSYS found at the start, which the face's crash handler is to
// pass a crash on to after putting the terminal back (as it passes one to a sanitizer).
constexpr std::string_view kPassedOnMark = "\x1B_crash passed on\x1B\\";

void crashPassedOn(int /*signal*/) {
  const ssize_t written = write(STDOUT_FILENO, kPassedOnMark.data(), kPassedOnMark.size());
  (void)written;
  // A coverage build counts the crash path too: the child dies of the crash, without an exit.
  if (__llvm_profile_write_file != nullptr) __llvm_profile_write_file();
}

// All that waits on a master side, read without blocking.
std::string drain(int master) {
  std::string bytes;
  char buffer[4096];
  for (pollfd ready{master, POLLIN, 0}; poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN);) {
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return bytes;
}

// A crash in a child of the running face, on a terminal of its own whose modes it has changed:
// the crash handler writes the hand-back there, puts the modes found at the start back, and the
// child dies of the crash's signal (one no sanitizer or fuzzer answers).
void crashInAChild(const TerminalType& type, const termios& found) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  require(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "a pseudo-terminal opens");
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  require(slave >= 0, "its other side opens");
  const pid_t child = fork();
  require(child >= 0, "a child starts");
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    termios raw = found;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    raise(SIGSYS);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  require(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS, "a crash dies of its signal");
  termios left{};
  tcgetattr(slave, &left);
  require(sameModes(left, found), "a crash puts the modes found at the start back");
  const std::string bytes = drain(master);
  const std::size_t passedOn = bytes.find(kPassedOnMark);
  require(passedOn != std::string::npos, "a crash is passed on to the handler found at the start");
  const std::string restored = bytes.substr(0, passedOn);
  require(restored.find(type.showCursor) != std::string::npos &&
              restored.find(type.attributesOff) != std::string::npos &&
              restored.find(type.leaveAlternate) != std::string::npos,
          "a crash shows the cursor, resets the attributes and leaves the alternate screen first");
  close(slave);
  close(master);
}

// How the terminal is to show the model on each type, as its description says: whether colours
// are drawn (on black), whether a blinking cell blinks, and how its margins work. The emulator
// has automatic margins with a pending wrap, or none when told; a terminal that wraps at once
// it cannot be, so on such a type what the face wrote is not compared.
struct Looks {
  bool colours;
  bool blink;
  bool autoMargins;
  bool emulated;
};

Looks looksOf(const TerminalType& type) {
  return {.colours = type.name != "fuzz-bare",
          .blink = type.name != "fuzz-margins",
          .autoMargins = type.name != "fuzz-bare",
          .emulated = type.name != "fuzz-margins"};
}

// The terminal's number of a PC colour: the PC's bits are blue, green and red from the lowest,
// the terminal's red, green and blue.
int terminalColour(int pc) { return (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }

constexpr int kBright = 8;

// What the terminal shows after a paint, cell by cell against the model: a blank cell is blank
// (on black where colours are drawn); a printable ASCII glyph is itself, bold when bright,
// blinking when the model's blinks, in its colour; the cursor shown where the model shows it.
// Other glyphs depend on the character set, and are not looked at.
void expectPainted(const TextScreen& model, const fuzz::EmulatedScreen& shown, Looks looks) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& wanted = model.cell(row, column);
      const fuzz::EmulatedCell cell = shown.cell(row - 1, column - 1);
      if (wanted.code == kBlank) {
        require(cell.glyph == ' ', "a blank cell of the model is blank on the terminal");
        require(!looks.colours || cell.background == 0, "a blank cell shows the screen's black");
        continue;
      }
      if (wanted.code <= ' ' || wanted.code > '~') continue;
      require(cell.glyph == wanted.code, "a glyph of the model is drawn in its cell");
      require(cell.bold == ((wanted.colour & kBright) != 0), "a bright glyph is bold, no other");
      require(!looks.blink || cell.blink == ((wanted.colour & colours::kBlinking) != 0),
              "a blinking glyph blinks, no other");
      require(!looks.colours ||
                  (cell.foreground == terminalColour(wanted.colour & 7) && cell.background == 0),
              "a glyph is drawn in its colour on black");
    }
  }
  require(shown.cursorShown() == model.cursorVisible(), "the cursor shows when the model's does");
  const VTermPos cursor = shown.cursor();
  require(!model.cursorVisible() ||
              (cursor.row == model.cursorRow() - 1 && cursor.col == model.cursorColumn() - 1),
          "a shown cursor is where the model has it");
}

struct Window {
  int rows = 25;
  int columns = 80;
  bool tooSmall() const { return rows < 24 || columns < 80; }
};

class Events {
 public:
  Events(ConsoleFace& face, TextScreen& screen, Reader& reader, const Setup& setup, int master,
         const termios& found)
      : face_(face),
        screen_(screen),
        reader_(reader),
        looks_(looksOf(*setup.type)),
        emulated_(kScreenRows, kScreenColumns, setup.unicode, looks_.autoMargins),
        master_(master),
        type_(*setup.type),
        found_(found) {}

  void run(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at < size) at = runOne(data, size, at);
  }

 private:
  std::size_t runOne(const std::uint8_t* data, std::size_t size, std::size_t at) {
    const std::uint8_t event = data[at++];
    if (event < 0xC0) {
      // Up to 32 bytes typed at once.
      const std::size_t length = std::min<std::size_t>(event % 32 + 1, size - at);
      type(master_, data + at, length);
      at += length;
    } else if (event < 0xD0) {
      at = changeTheScreen(event, data, size, at);
    } else if (event < 0xE0 && at + 1 < size) {
      window_ = {data[at] % kMostRows + 1, data[at + 1] % kMostColumns + 1};
      setSize(master_, window_.rows, window_.columns);
      emulated_.resize(window_.rows, window_.columns);
      at += 2;
      raise(SIGWINCH);
    } else if (event < 0xE8) {
      waitForAKey();
    } else if (event < 0xF0 && at + 1 < size) {
      screen_.setCursorVisible((event & 1) != 0);
      screen_.moveCursor(data[at] % kScreenRows + 1, data[at + 1] % kScreenColumns + 1);
      at += 2;
    } else if (event < 0xF4) {
      if (crashes_++ < kMostCrashes) crashInAChild(type_, found_);
    } else if (at < size) {
      raise(kEventSignals[data[at++] % kEventSignals.size()]);
    }
    takeWaitingKeys();
    expectThePaintShown();
    return at;
  }

  // What the face wrote since the last event, shown in the emulator, is the model, wherever the
  // window shows the whole screen (from its top left corner).
  void expectThePaintShown() {
    const ssize_t written = write(STDOUT_FILENO, kPaintMark.data(), kPaintMark.size());
    require(written == static_cast<ssize_t>(kPaintMark.size()), "the paint mark is written");
    emulated_.feed(reader_.sinceTheLastPaint());
    if (looks_.emulated && window_.rows >= kScreenRows && window_.columns >= kScreenColumns) {
      expectPainted(screen_, emulated_, looks_);
    }
  }

  // The model screen changed as the program changes it, so that a paint must erase: a run of
  // one glyph in a colour, a row's tail or the rest of the screen blanked, the screen cleared,
  // an earlier screen kept and brought back.
  std::size_t changeTheScreen(std::uint8_t event, const std::uint8_t* data, std::size_t size,
                              std::size_t at) {
    if (event < 0xC8 && at + 2 < size) {
      screen_.setColour(data[at] % 32);
      const std::uint8_t glyph = data[at + 1] == 0 || data[at + 1] == '$' ? '?' : data[at + 1];
      for (int count = data[at + 2] % kScreenColumns + 1; count > 0; --count) {
        screen_.putCharacter(glyph);
      }
      return at + 3;
    }
    if (event < 0xCC && at + 1 < size) {
      blankFrom(data[at] % kScreenRows + 1, data[at + 1] % kScreenColumns + 1, (event & 1) != 0);
      return at + 2;
    }
    if (event < 0xCE) {
      screen_.clear();
    } else if (event == 0xCE) {
      kept_ = screen_;
    } else {
      screen_ = kept_;
    }
    return at;
  }

  // Blanks a row from a column to its end, or on to the bottom of the screen; the cursor stays.
  void blankFrom(int row, int column, bool toTheBottom) {
    const int cursorRow = screen_.cursorRow();
    const int cursorColumn = screen_.cursorColumn();
    for (int r = row; r <= (toTheBottom ? kScreenRows : row); ++r) {
      for (int c = r == row ? column : 1; c <= kScreenColumns; ++c) {
        screen_.moveCursor(r, c);
        screen_.blankCellAtCursor();
      }
    }
    screen_.moveCursor(cursorRow, cursorColumn);
  }

  // The blocking wait, cut short by the escape delay: a lone Escape is typed first, and comes
  // back once the delay has passed. Where the window is too small the Escape would be refused
  // and the wait would last for ever, so there is none.
  void waitForAKey() {
    if (window_.tooSmall() || waits_++ >= kMostWaits) return;
    const std::uint8_t escape = 0x1B;
    type(master_, &escape, 1);
    show(screen_, face_.nextKey(true));
  }

  void takeWaitingKeys() {
    for (std::string key = face_.nextKey(false); !key.empty(); key = face_.nextKey(false)) {
      show(screen_, key);
    }
  }

  ConsoleFace& face_;
  TextScreen& screen_;
  Reader& reader_;
  Looks looks_;
  fuzz::EmulatedScreen emulated_;
  int master_;
  const TerminalType& type_;
  const termios& found_;
  TextScreen kept_;
  Window window_;
  int waits_ = 0;
  int crashes_ = 0;
};

// A terminal type the face cannot draw on: refused with a reason, the terminal untouched.
void expectRefused(int master, int slave, const termios& found) {
  std::string problem;
  require(makeTerminalFace(problem) == nullptr && !problem.empty(),
          "a terminal type the face cannot draw on is refused with a reason");
  termios left{};
  tcgetattr(slave, &left);
  require(sameModes(left, found), "a refused terminal keeps its modes");
  require(drain(master).empty(), "nothing is written to a refused terminal");
}

// One run on the face; the bytes it wrote, up to the end mark.
std::string runTheFace(const Setup& setup, int master, int slave, const termios& found,
                       const std::uint8_t* data, std::size_t size) {
  Reader reader(master);
  std::string problem;
  std::unique_ptr<ConsoleFace> face = makeTerminalFace(problem);
  require(face != nullptr, "the face starts on a pseudo-terminal");
  TextScreen screen;
  face->open(screen);
  std::string lastWords = "Program finished.";
  int runSignal = 0;
  try {
    Events(*face, screen, reader, setup, master, found)
        .run(data + setup.eventsAt, size - setup.eventsAt);
  } catch (const TerminationRequested& request) {
    lastWords.clear();
    runSignal = request.signal;
  } catch (const InputEnded&) {
    lastWords.clear();
  } catch (const BreakWhileHidden&) {
    lastWords = "*Break*";
  }
  face->close(lastWords);
  face.reset();
  require(signalEndingTheProcess(runSignal) == runSignal,
          "the process is to die of the signal that ended the run, and of no other");
  termios left{};
  tcgetattr(slave, &left);
  require(sameModes(left, found), "the terminal's modes are as they were found");
  const ssize_t written = write(slave, kEndMark.data(), kEndMark.size());
  (void)written;
  return reader.finish();
}

void expectHandedBack(const std::string& bytes, const TerminalType& type) {
  if (!type.enterAlternate.empty()) {
    require(endsAfterLast(bytes, type.enterAlternate, type.leaveAlternate),
            "the alternate screen is left");
  }
  require(endsAfterLast(bytes, type.hideCursor, type.showCursor), "the cursor is shown again");
  require(bytes.rfind(type.attributesOff) != std::string::npos, "the attributes are reset");
  require(bytes.find("$<") == std::string::npos, "no delay of the description is written");
}

}  // namespace
}  // namespace noctilumen

// Each input runs in a fresh session of its own, so that a stop is ignored (see above). The
// crafted descriptions are compiled first, and their folder goes when the fuzzer ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = noctilumen::fuzz::installCraftedTerminals();
  noctilumen::fuzz::require(!folder.empty(), "the crafted terminal descriptions compile");
  const pid_t child = fork();
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  setsid();
  signal(SIGSYS, noctilumen::crashPassedOn);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noctilumen;
  const Setup setup = readSetup(data, size);
  // Opened without becoming the fuzzer's controlling terminal, whose hang-up would reach the
  // next input.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  require(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "a pseudo-terminal opens");
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  require(slave >= 0, "its other side opens");
  setSize(master, 25, 80);
  termios found{};
  tcgetattr(slave, &found);
  const int savedInput = dup(STDIN_FILENO);
  const int savedOutput = dup(STDOUT_FILENO);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  std::string bytes;
  if (setup.type->refused) {
    expectRefused(master, slave, found);
  } else {
    bytes = runTheFace(setup, master, slave, found, data, size);
  }
  dup2(savedInput, STDIN_FILENO);
  dup2(savedOutput, STDOUT_FILENO);
  close(slave);
  close(savedInput);
  close(savedOutput);
  close(master);
  releaseHeldSignals(mask);
  if (!setup.type->refused) expectHandedBack(bytes, *setup.type);
  return 0;
}
