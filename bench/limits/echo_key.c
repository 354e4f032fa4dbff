// The least a program can do to show a typed key: each key read is written straight back, one
// read and one write a key, until Ctrl+C.
#define _DEFAULT_SOURCE 1
#include "raw_terminal.h"

enum { kBreak = 3 };

int main(void) {
  if (!enterRawMode()) return 2;
  char key;
  int echoed = 1;
  while (echoed && read(STDIN_FILENO, &key, 1) == 1 && key != kBreak) echoed = writeAll(&key, 1);
  leaveRawMode();
  return echoed ? 0 : 1;
}
