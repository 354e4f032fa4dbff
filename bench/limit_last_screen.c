// A limit for a paste: the terminal raw, the given number of key bytes read and nothing done with
// them, then the last screen (the bytes in the file given) in one write, then a wait.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char screen[1 << 16];
  if (argc != 3) return 2;
  const int file = open(argv[1], O_RDONLY);
  const ssize_t size = file < 0 ? -1 : read(file, screen, sizeof screen);
  if (size <= 0) return 1;
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  char keys[4096];
  for (long left = atol(argv[2]); left > 0;) {
    const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
    if (got <= 0) return 1;
    left -= got;
  }
  if (write(STDOUT_FILENO, screen, (size_t)size) != size) return 1;
  char key;
  return read(STDIN_FILENO, &key, 1) < 0;
}
