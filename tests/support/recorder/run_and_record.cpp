// Starts a program and records how it ended, as its parent sees it: "exited N" or "killed N"
// in the file `ending`, and its process id in `pid`, both in the current directory. With
// --follow-stops, a stop of the program is passed on to the job-control shell above, which can
// then resume both.
// Usage: run_and_record [--follow-stops] PROGRAM [ARGUMENT...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Writes the file whole or not at all: a reader polling for it never sees half a line.
void writeAtomically(const std::string& name, const std::string& text) {
  const std::string partial = name + ".new";
  if (FILE* file = std::fopen(partial.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(partial.c_str(), name.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool followStops = argc > 1 && std::string{argv[1]} == "--follow-stops";
  char** program = argv + (followStops ? 2 : 1);
  if (*program == nullptr) return 2;
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execv(program[0], program);
    _exit(127);
  }
  // The program answers these itself; the recorder outlives them to record the end. A stop
  // typed at the terminal reaches the program, and the recorder follows it below.
  signal(SIGHUP, SIG_IGN);
  signal(SIGTSTP, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  writeAtomically("pid", std::to_string(child) + "\n");
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, followStops ? WUNTRACED : 0) < 0) return 2;
    if (WIFSTOPPED(status)) {
      raise(SIGSTOP);  // the shell sees the job stopped; its fg continues both
      continue;
    }
    if (WIFSIGNALED(status)) {
      writeAtomically("ending", "killed " + std::to_string(WTERMSIG(status)) + "\n");
      return 128 + WTERMSIG(status);
    }
    writeAtomically("ending", "exited " + std::to_string(WEXITSTATUS(status)) + "\n");
    return WEXITSTATUS(status);
  }
}
