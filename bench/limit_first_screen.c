// A limit for the start: the terminal raw and the program's exact first screen (the bytes in the
// file given, as the program wrote them) in one write, then a wait for a key. Nothing that puts that screen up can
// do less.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char screen[1 << 16];
  if (argc != 2) return 2;
  const int file = open(argv[1], O_RDONLY);
  const ssize_t size = file < 0 ? -1 : read(file, screen, sizeof screen);
  if (size <= 0) return 1;
  // Raw, as the program is: its line feeds reach the terminal as they are.
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  if (write(STDOUT_FILENO, screen, (size_t)size) != size) return 1;
  char key;
  return read(STDIN_FILENO, &key, 1) < 0;
}
