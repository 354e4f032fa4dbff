// A limit for a typed character: the terminal raw, each key read written straight back.
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  char keys[256];
  ssize_t got;
  while ((got = read(STDIN_FILENO, keys, sizeof keys)) > 0) {
    if (write(STDOUT_FILENO, keys, (size_t)got) != got) return 1;
  }
  return 0;
}
