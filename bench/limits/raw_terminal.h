// The one thing every limit program does besides its own: the terminal in raw mode, so that a
// key comes at once, and its modes given back at the end.
#pragma once

#include <termios.h>
#include <unistd.h>

static struct termios savedModes;

static int enterRawMode(void) {
  if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return 0;
  struct termios raw = savedModes;
  cfmakeraw(&raw);
  return tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

static void leaveRawMode(void) { tcsetattr(STDIN_FILENO, TCSANOW, &savedModes); }

// The whole text in as few writes as the terminal takes (one, unless it is interrupted).
static int writeAll(const char* text, size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, text, size);
    if (written <= 0) return 0;
    text += written;
    size -= (size_t)written;
  }
  return 1;
}
