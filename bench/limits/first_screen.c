// The least a program can do to start as Noctilumen starts: the terminal in raw mode, the first
// screen (its bytes given whole as the one argument) in one write, and a blocking wait for a key.
#define _DEFAULT_SOURCE 1
#include <string.h>

#include "raw_terminal.h"

int main(int argc, char** argv) {
  if (argc != 2 || !enterRawMode()) return 2;
  const int shown = writeAll(argv[1], strlen(argv[1]));
  char key;
  const ssize_t got = read(STDIN_FILENO, &key, 1);
  leaveRawMode();
  return shown && got == 1 ? 0 : 1;
}
