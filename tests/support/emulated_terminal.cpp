// The emulated terminal: the pseudo-terminal, the child, and libvterm fed from the master side.
#include "support/emulated_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/inherited_environment.h"

namespace noctilumen::terminal {
namespace {

// Runs a program on a pseudo-terminal and keeps its output as a libvterm screen that tests can
// query. The constructor opens the master side and start forks the program onto the slave. Input
// is queued by send and written by sendDue; output is taken by readFor and passed through feed to
// libvterm, whose own replies come back through output into the same queue. Nothing reads in the
// background, so the screen moves on only while a test waits or pumps. Rows and columns count from
// 1 in the public queries, from 0 in libvterm.
constexpr std::chrono::milliseconds kPollSlice{10};

// Encodes one code point in one to four bytes. For example 0x2550 takes the three-byte branch and
// becomes E2 95 90: the top four bits, then two groups of six.
std::string utf8(uint32_t code) {
  std::string text;
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return text;
}

std::vector<std::string> childEnvironment(const TerminalOptions& options) {
  // The inherited values describe the tester's own terminal and would mislead the program about
  // size and type.
  std::vector<std::string> environment =
      testing::inheritedEnvironmentWithout({"TERM", "LINES", "COLUMNS", "TMUX"});
  environment.emplace_back("TERM=xterm-256color");
  environment.emplace_back("LC_ALL=C.UTF-8");
  // A test's entry replaces the default of the same name.
  for (const std::string& extra : options.environment) {
    // The name keeps its equals sign, so that an entry for TERM does not also remove TERMINFO.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(extra);
  }
  return environment;
}

// When the size changes, the kernel sends SIGWINCH to the foreground process group of the
// terminal.
void setSize(int fd, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &size);
}

// In the child: the slave as its terminal, its signals as asked, then the program.
[[noreturn]] void runChild(const std::string& slaveName, const TerminalOptions& options,
                           const std::vector<std::string>& argv) {
  // Makes the child leader of a new session without a controlling terminal. TIOCSCTTY below needs
  // that, and the destructor finds leftover processes by this session's id, which equals the
  // child's pid.
  setsid();
  // On Linux a session leader can gain a controlling terminal just by opening one; O_NOCTTY leaves
  // that to the option below.
  const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  // _exit skips the exit handlers and stream buffers copied from the test process. Status 126
  // means that the slave did not open, 127 that the exec failed.
  if (slave < 0) _exit(126);
  if (options.controllingTerminal) ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  if (slave > STDERR_FILENO) close(slave);
  // The flag belongs to the open file, which all three descriptors share, so output becomes
  // non-blocking too. A file put on standard input below is a separate open file and is not
  // affected.
  if (options.nonBlocking) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  if (!options.inputFile.empty()) {
    const int input = open(options.inputFile.c_str(), O_RDONLY);
    dup2(input, STDIN_FILENO);
  }
  if (!options.outputFile.empty()) {
    const int output = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(output, STDOUT_FILENO);
  }
  // The signal mask and ignored signals survive both fork and exec, so without this the program
  // would inherit whatever the test runner had set.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  // Must follow the loop above, which would otherwise set these back to the default.
  for (int signal : options.ignoredSignals) ::signal(signal, SIG_IGN);
  std::vector<std::string> environment = childEnvironment(options);
  // The array only points into the strings, so environment must be complete before this and stay
  // unchanged until execve.
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = argv;
  std::vector<char*> args;
  args.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);
  // No search through PATH takes place: the first argument has to be a path to the program.
  execve(args[0], args.data(), envp.data());
  _exit(127);
}

}  // namespace

std::string describe(const std::optional<Ending>& ending) {
  if (!ending) return "still running";
  return (ending->killed ? "killed by signal " : "exited with status ") +
         std::to_string(ending->number);
}

// Sets up everything but the child, so that the size is in place before the program can ask for
// it. O_CLOEXEC keeps the master out of the program, where an open copy would hold the terminal
// alive after the test closes its own.
EmulatedTerminal::EmulatedTerminal(TerminalOptions options)
    : options_(std::move(options)), master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
  // The slave cannot be opened until the master has been granted and unlocked.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  // ptsname returns a buffer that a later call may overwrite, so the name is copied.
  slaveName_ = ptsname(master_);
  setSize(master_, options_.rows, options_.columns);
  vterm_ = vterm_new(options_.rows, options_.columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &EmulatedTerminal::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer and not a copy of the table.
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &EmulatedTerminal::setTermProp,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // libvterm has no separate alternate screen unless it is enabled here; switching it off imitates
  // a terminal without one.
  vterm_screen_enable_altscreen(screen_, options_.alternateScreen ? 1 : 0);
  vterm_screen_reset(screen_, 1);
  // Writes never block: a long paste goes in while what the program writes meanwhile is read.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// Every process of the child's session goes, jobs a shell started included: a test leaves no
// process behind, whatever it stopped at.
EmulatedTerminal::~EmulatedTerminal() {
  if (child_ > 0) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      // Only the all-digit entries of /proc are processes.
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = std::atoi(name.c_str());
      // The child itself is left for the step below, because it also has to be reaped.
      if (pid != child_ && getsid(pid) == child_) kill(pid, SIGKILL);
    }
    // A recorded ending means the child was already reaped and its pid may belong to another
    // process. Otherwise SIGKILL cannot be caught, so the blocking wait comes to an end.
    if (!ending_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

// Called by libvterm with its answers to queries such as a cursor position report, possibly in the
// middle of feed. The answers join the queue behind earlier input and get the same link delay;
// with answers off they are dropped and not counted.
void EmulatedTerminal::output(const char* bytes, std::size_t length, void* self) {
  auto& terminal = *static_cast<EmulatedTerminal*>(self);
  if (!terminal.options_.answers) return;
  terminal.answered_ += length;
  terminal.send(std::string(bytes, length));
}

// Tracks the two properties tests ask about. Returning 1 tells libvterm that the change was
// handled.
int EmulatedTerminal::setTermProp(VTermProp property, VTermValue* value, void* self) {
  auto& terminal = *static_cast<EmulatedTerminal*>(self);
  if (property == VTERM_PROP_ALTSCREEN) terminal.alternate_ = value->boolean;
  if (property == VTERM_PROP_CURSORVISIBLE) terminal.cursorVisible_ = value->boolean;
  return 1;
}

void EmulatedTerminal::feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void EmulatedTerminal::start(const std::vector<std::string>& argv) {
  // Records the terminal modes before the program can change them, for comparison with modesNow.
  const int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
  tcgetattr(slave, &modesBefore_);
  close(slave);
  // The child's end of the pipe closes at its exec: from then on the slave is open, and the
  // master no longer reads as hung up before the program has written anything.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    close(started[0]);
    runChild(slaveName_, options_, argv);
  }
  // The parent's copy of the write end has to go, or the read below would never see the end of the
  // pipe.
  close(started[1]);
  char byte = 0;
  // Nothing is ever written to the pipe: read returns 0 once the child has called exec or exited.
  // Only an interrupted call is repeated.
  while (read(started[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(started[0]);
}

void EmulatedTerminal::send(const std::string& bytes) {
  // The delay is the same for each entry, so the queue stays in order of due time and sendDue need
  // only look at the front.
  pending_.push_back({std::chrono::steady_clock::now() + options_.linkDelay, bytes});
  sendDue();
}

// What the pseudo-terminal takes now; the rest of a write it cannot take waits for the next
// pump.
void EmulatedTerminal::sendDue() {
  const auto now = std::chrono::steady_clock::now();
  while (!pending_.empty() && pending_.front().due <= now) {
    std::string& bytes = pending_.front().bytes;
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // The pseudo-terminal is full: the entry stays at the front, so the order of the bytes is
    // kept.
    if (written < 0 && errno == EAGAIN) return;
    if (written > 0 && static_cast<std::size_t>(written) < bytes.size()) {
      // Only the part not yet taken remains, so nothing is sent twice.
      bytes.erase(0, static_cast<std::size_t>(written));
      return;
    }
    pending_.pop_front();  // all written, or the other side is gone
  }
}

// Returns once every due byte is in the pseudo-terminal, as a blocking write would, reading
// what the program writes meanwhile so that neither side waits for the other.
void EmulatedTerminal::type(const std::string& bytes) {
  send(bytes);
  // Bytes that are not yet due do not hold this up: with a link delay the call can return while
  // they are still queued, and a later pump sends them.
  while (!pending_.empty() && pending_.front().due <= std::chrono::steady_clock::now()) {
    pump(kPollSlice);
  }
}

void EmulatedTerminal::resize(int rows, int columns) {
  // The emulated screen changes first, so that a redraw prompted by the new size meets a grid that
  // already fits.
  vterm_set_size(vterm_, rows, columns);
  setSize(master_, rows, columns);
  // Without a controlling terminal the kernel tells no one; a test then waits for the next key.
}

// Tells only the kernel; the emulated screen keeps its old size, unlike in resize.
void EmulatedTerminal::setWindowSize(int rows, int columns) const {
  setSize(master_, rows, columns);
}

// The sequence moves the cursor home, erases the display and puts the cursor at row 5, column 5.
void EmulatedTerminal::eraseBehindTheProgram() { showBefore("\x1B[H\x1B[2J\x1B[5;5H"); }

void EmulatedTerminal::signal(int signal) {
  // Once the ending is recorded the child has been reaped, and its pid could name some other
  // process.
  if (child_ > 0 && !ending_) kill(child_, signal);
}

// One turn of the exchange: send what is due, wait for output at most the given time, read once,
// and show it. An empty result can mean silence, a read that failed, or only that room for input
// appeared.
std::string EmulatedTerminal::readFor(std::chrono::milliseconds wait) {
  sendDue();
  std::string bytes;
  // With bytes due that the pseudo-terminal could not take, it is also watched for room; while
  // the terminal does not read, only for that.
  const bool due = !pending_.empty() && pending_.front().due <= std::chrono::steady_clock::now();
  const auto events = static_cast<short>((reading_ ? POLLIN : 0) | (due ? POLLOUT : 0));
  pollfd input{master_, events, 0};
  // With nothing to watch, poll gets zero descriptors and simply sleeps for the given time, so
  // waiting loops do not spin.
  if (poll(&input, events != 0 ? 1 : 0, static_cast<int>(wait.count())) > 0 &&
      (input.revents & POLLIN)) {
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) bytes.assign(buffer, static_cast<std::size_t>(count));
  }
  feed(bytes);
  written_ += bytes.size();
  // An optional record of the raw bytes, before libvterm has interpreted them.
  if (kept_ != nullptr) kept_->append(bytes);
  noteEnding();
  return bytes;
}

void EmulatedTerminal::noteEnding() {
  // waitpid can collect a child only once, so after the first success the stored ending is the
  // sole record.
  if (child_ <= 0 || ending_) return;
  int status = 0;
  // With WNOHANG the call returns 0 while the child still runs, which leaves ending_ empty.
  if (waitpid(child_, &status, WNOHANG) == child_) {
    ending_ = WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : exited(WEXITSTATUS(status));
  }
}

bool EmulatedTerminal::waitFor(const std::function<bool()>& ready,
                               std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // Tested before the deadline, so a condition that already holds succeeds even with no time
    // left.
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pump(kPollSlice);
  }
}

bool EmulatedTerminal::waitForText(const std::string& text) {
  // The search goes through dump, where a bar and a newline separate the rows: text that wraps
  // onto the next row is not found.
  return waitFor([&] { return dump().find(text) != std::string::npos; });
}

std::optional<Ending> EmulatedTerminal::waitForEnding(std::chrono::milliseconds deadline) {
  // The result is not needed, since an empty ending_ already tells the caller that the deadline
  // passed.
  waitFor([&] { return ending_.has_value(); }, deadline);
  // What the program wrote last is read too.
  for (int i = 0; i < 5; ++i) pump(std::chrono::milliseconds(2));
  return ending_;
}

std::string EmulatedTerminal::glyphAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, {row - 1, column - 1}, &cell);
  // A cell never written has no characters; it reads as a blank, so untouched and erased cells
  // compare equal to spaces.
  if (cell.chars[0] == 0) return " ";
  std::string text;
  // A cell may hold a base character followed by combining marks; the list ends at a zero or at
  // the full length.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    text += utf8(cell.chars[i]);
  return text;
}

int EmulatedTerminal::foregroundAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, {row - 1, column - 1}, &cell);
  // Default and direct RGB colours both give -1 here, whereas colourIndex keeps them apart as -1
  // and -2.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return -1;
  return cell.fg.indexed.idx;
}

namespace {

// The default is tested first, because a default colour also carries a concrete value that could
// pass for an index.
int colourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

}  // namespace

e2e::StyledScreen EmulatedTerminal::screen() const {
  int rows = 0;
  int columns = 0;
  // Asked from libvterm and not from the options, so that it holds after a resize too.
  vterm_get_size(vterm_, &rows, &columns);
  std::vector<std::vector<e2e::StyledCell>> cells(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, {r, c}, &cell);
      // glyphAt counts from 1 and the loops from 0, hence the added ones.
      cells[static_cast<std::size_t>(r)].push_back({.glyph = glyphAt(r + 1, c + 1),
                                                    .foreground = colourIndex(cell.fg, true),
                                                    .background = colourIndex(cell.bg, false),
                                                    .bold = cell.attrs.bold != 0,
                                                    .blink = cell.attrs.blink != 0,
                                                    .reverse = cell.attrs.reverse != 0,
                                                    .underline = cell.attrs.underline != 0});
    }
  }
  return e2e::StyledScreen{std::move(cells)};
}

std::string EmulatedTerminal::row(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) text += glyphAt(row, column);
  // In a blank row nothing is found, npos + 1 wraps to 0, and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> EmulatedTerminal::rows() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::vector<std::string> all;
  for (int r = 1; r <= rows; ++r) all.push_back(row(r));
  return all;
}

std::string EmulatedTerminal::dump() const {
  std::string text;
  // The bar marks the left edge, which keeps leading blanks visible in a failure message.
  for (const std::string& line : rows()) text += "|" + line + "\n";
  return text;
}

int EmulatedTerminal::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

termios EmulatedTerminal::modesNow() const {
  termios modes{};
  // The test process keeps no slave descriptor open, so each query opens one for a moment;
  // O_NOCTTY keeps it from becoming the test's own controlling terminal.
  const int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
  tcgetattr(slave, &modes);
  close(slave);
  return modes;
}

char processState(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::stringstream text;
  text << file.rdbuf();
  const std::string stat = text.str();
  // The state letter follows the program name in parentheses, and that name may itself contain
  // one. For "12 (a) b) S 1" the last parenthesis is the right one, and two places on stands S.
  const std::size_t end = stat.rfind(')');
  // A process that is gone leaves the text empty and gives 0.
  if (end == std::string::npos || end + 2 >= stat.size()) return 0;
  return stat[end + 2];
}

// /proc/PID/syscall starts with the number of the call the process is blocked in ("running"
// while it runs).
bool blockedInItsWait(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  // The word "running" is not a number, so the extraction fails and the answer is false, as it is
  // when the file cannot be read.
  return static_cast<bool>(file >> call) && call == SYS_pselect6;
}

long peakKilobytes(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);) {
    // VmHWM is the peak resident size in kB. The 6 skips the label; atol passes over the blanks
    // and stops at the unit.
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace noctilumen::terminal
