// The least a program can do for a paste: it reads the pasted keys (their number is the second
// argument) and does nothing with them, then writes the screen the paste ends on (the first
// argument's bytes) in one write and waits for another key.
#define _DEFAULT_SOURCE 1
#include <stdlib.h>
#include <string.h>

#include "raw_terminal.h"

int main(int argc, char** argv) {
  if (argc != 3 || !enterRawMode()) return 2;
  long keysLeft = atol(argv[2]);
  char keys[4096];
  while (keysLeft > 0) {
    const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
    if (got <= 0) break;
    keysLeft -= got;
  }
  const int shown = keysLeft <= 0 && writeAll(argv[1], strlen(argv[1]));
  const ssize_t got = read(STDIN_FILENO, keys, 1);
  leaveRawMode();
  return shown && got == 1 ? 0 : 1;
}
