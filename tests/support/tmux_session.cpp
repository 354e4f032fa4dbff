// The tmux harness: the server on a socket of the test's own, the wrapper shell, the polls.
#include "support/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/inherited_environment.h"

namespace noctilumen::e2e {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

// The environment for tmux: a UTF-8 locale, no size override, and no tie to a tmux the tests
// may themselves run in.
std::vector<std::string> tmuxEnvironment() {
  std::vector<std::string> environment =
      testing::inheritedEnvironmentWithout({"TMUX", "TMUX_PANE", "LINES", "COLUMNS"});
  environment.emplace_back("LC_ALL=C.UTF-8");
  return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs a command with standard input from /dev/null and returns what it wrote; a quiet one's
// complaints go to /dev/null too.
std::string runCommand(std::vector<std::string> arguments, bool quiet) {
  std::vector<std::string> environment = tmuxEnvironment();
  const std::vector<char*> argv = pointersTo(arguments);
  const std::vector<char*> envp = pointersTo(environment);
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    if (quiet) dup2(nothing, STDERR_FILENO);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(output[1]);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(output[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

std::string readFile(const std::string& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Ends every process of the pane's session, which the wrapper leads: the wrapper's own sleep
// that keeps the pane, and a program a failed test left running. The suite leaves nothing.
void endSession(int leader) {
  if (leader <= 0) return;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::atoi(name.c_str());
    if (getsid(pid) == leader) kill(pid, SIGKILL);
  }
}

std::string withoutNewline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string shellQuoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) {
    if (c == '\'') {
      result += "'\\''";
    } else {
      result += c;
    }
  }
  return result + "'";
}

}  // namespace

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << (ending.killed ? "killed by signal " : "exited with status ") << ending.number;
}

TmuxSession::TmuxSession(const SessionOptions& options) {
  char pattern[] = "/tmp/noctilumen-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  writeConfiguration(options);
  writeWrapper(options);
  if (options.jobControl && mkfifo(path("resume").c_str(), 0600) != 0) {
    throw std::runtime_error("mkfifo failed");
  }
  const std::string shell = options.jobControl ? "bash" : "sh";
  const std::string command =
      options.interactiveShell
          ? "env PS1='$ ' HISTFILE=/dev/null LC_ALL=" + shellQuoted(options.locale) +
                " TERM=" + shellQuoted(options.terminalType) +
                " PATH=" + shellQuoted(on_path::searchPath()) + " bash --norc --noprofile -i"
          : shell + " " + shellQuoted(path("wrapper"));
  tmux({"new-session", "-d", "-x", std::to_string(options.width), "-y",
        std::to_string(options.height), command});
  paneLeader_ = std::atoi(tmux({"display-message", "-p", "#{pane_pid}"}).c_str());
}

// What can throw here (a pipe to tmux that cannot be made) ends the test program, as it should.
TmuxSession::~TmuxSession() {   // NOLINT(bugprone-exception-escape)
  tmux({"kill-server"}, true);  // quietly: a test may have ended the server itself
  // The wrapper outlives the server a moment to record the end in the directory. A program
  // left stopped by a failed test would outlive its terminal, and its shell would wait on.
  const std::string started = readFile(path("pid"));
  if (!started.empty()) {
    const int pid = std::atoi(started.c_str());
    if (processState(pid) == 'T') kill(pid, SIGKILL);
    const int fifo = open(path("resume").c_str(), O_WRONLY | O_NONBLOCK);
    if (fifo >= 0) {
      ssize_t ignored = write(fifo, "\n", 1);
      (void)ignored;
      close(fifo);
    }
    waitForEnding(std::chrono::seconds(3));
  }
  endSession(paneLeader_);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxSession::path(const std::string& name) const { return directory_ + "/" + name; }

void TmuxSession::writeConfiguration(const SessionOptions& options) const {
  std::ofstream configuration(path("tmux.conf"));
  configuration << "set -g status off\n"
                   "set -g remain-on-exit on\n"
                   "set -g default-terminal tmux-256color\n"
                   "set -g escape-time 0\n";
  if (!options.alternateScreen) configuration << "set -g alternate-screen off\n";
}

// The wrapper ignores nothing the program should answer: its own hang-up trap only keeps it
// alive to record the modes after the run (a trap that ignores is inherited, one that runs a
// command is not). The recorder, the program's parent, records how the
// program ended.
void TmuxSession::writeWrapper(const SessionOptions& options) const {
  std::ofstream wrapper(path("wrapper"));
  if (options.jobControl) wrapper << "set -m\n";
  wrapper << "unset LINES COLUMNS\n"
          << "export LC_ALL=" << shellQuoted(options.locale) << "\n"
          << "export TERM=" << shellQuoted(options.terminalType) << "\n"
          << (options.hangUpIgnored ? "trap '' HUP\n" : "trap : HUP\n") << "ulimit -c 0\n"
          << "cd " << shellQuoted(directory_) << " || exit 1\n"
          << "stty -g > modes-before\n"
          << "printf '%s' " << shellQuoted(options.shellTextBefore) << "\n"
          << shellQuoted(NOCTILUMEN_RECORDER) << (options.jobControl ? " --follow-stops " : " ")
          << shellQuoted(NOCTILUMEN_BINARY) << "\n"
          << "status=$?\n";
  if (options.jobControl) {
    // 147: the recorder stopped itself with its stopped program. The shell has the terminal
    // until the test lets it go on.
    wrapper << "while [ $status -eq 147 ]; do\n"
               "  read -r go < resume\n"
               "  fg > /dev/null\n"
               "  status=$?\n"
               "done\n";
  }
  wrapper << "stty -g > modes-after 2> /dev/null\n"
          << "echo " << shellQuoted(kShellLine) << "\n"
          << "echo done > finished\n"
          // The pane stays as the run left it: tmux's note on a dead pane would scroll it. The
          // test ends the sleep with the session.
          << "exec sleep 3600\n";
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, bool quiet) const {
  std::vector<std::string> command = {"tmux", "-u", "-S", path("socket"), "-f", path("tmux.conf")};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command, quiet);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxSession::typeText(const std::string& text) { tmux({"send-keys", "-l", text}); }

void TmuxSession::resize(int width, int height) {
  tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void TmuxSession::closeTerminal(const std::string& command) { tmux({command}); }

void TmuxSession::resetTerminal() { tmux({"send-keys", "-R"}); }

std::vector<std::string> TmuxSession::screen() const {
  std::vector<std::string> rows;
  std::istringstream capture(tmux({"capture-pane", "-p"}));
  for (std::string row; std::getline(capture, row);) rows.push_back(row);
  return rows;
}

StyledScreen TmuxSession::styledScreen() const {
  return StyledScreen{tmux({"capture-pane", "-p", "-e"})};
}

bool TmuxSession::waitForScreen(const std::function<bool(const StyledScreen&)>& ready,
                                std::chrono::milliseconds deadline) const {
  return waitUntil([&] { return ready(styledScreen()); }, deadline);
}

bool TmuxSession::waitForRow(int row, const std::string& text, int column) const {
  return waitForScreen([&](const StyledScreen& screen) {
    const std::string found = screen.rowText(row);
    if (column == 0) return found.find(text) != std::string::npos;
    return screen.textAt(row, column, static_cast<int>(text.size())) == text;
  });
}

bool TmuxSession::waitForText(const std::string& text) const {
  return waitUntil([&] {
    return tmux({"capture-pane", "-p", "-S", "-"}).find(text) != std::string::npos;
  });
}

std::string TmuxSession::dump() const {
  std::string text = "screen:\n";
  for (const std::string& row : screen()) text += "|" + row + "\n";
  return text;
}

int TmuxSession::programPid() {
  if (programPid_ > 0) return programPid_;
  std::string text;
  if (waitUntil([&] {
        text = readFile(path("pid"));
        return !text.empty();
      })) {
    programPid_ = std::atoi(text.c_str());
  }
  return programPid_;
}

void TmuxSession::signalProgram(int signal) {
  const int pid = programPid();
  if (pid > 0) kill(pid, signal);
}

void TmuxSession::resumeJob() {
  // The shell opens the fifo for reading when it waits; until then no writer can open it.
  int fifo = -1;
  waitUntil([&] {
    fifo = open(path("resume").c_str(), O_WRONLY | O_NONBLOCK);
    return fifo >= 0;
  });
  if (fifo < 0) return;
  ssize_t ignored = write(fifo, "\n", 1);
  (void)ignored;
  close(fifo);
}

std::optional<Ending> TmuxSession::waitForEnding(std::chrono::milliseconds deadline) const {
  std::string text;
  // The wrapper's modes and its line come after the ending: wait for all of them.
  if (!waitUntil([&] { return !readFile(path("finished")).empty(); }, deadline)) {
    return std::nullopt;
  }
  text = readFile(path("ending"));
  std::istringstream words(text);
  std::string how;
  int number = 0;
  if (!(words >> how >> number) || (how != "exited" && how != "killed")) return std::nullopt;
  return how == "killed" ? Ending::killedBy(number) : Ending::exited(number);
}

std::string TmuxSession::modesBefore() const {
  return withoutNewline(readFile(path("modes-before")));
}

std::string TmuxSession::modesAfter() const {
  return withoutNewline(readFile(path("modes-after")));
}

char processState(int pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos || end + 2 >= stat.size()) return 0;
  return stat[end + 2];
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace noctilumen::e2e
