# The terminal face's library: curses with wide characters, for its terminal database. Missing,
# the configuration stops and says what to install, or how to build without the terminal face.
set(CURSES_NEED_WIDE TRUE)
find_package(Curses)
if(NOT CURSES_FOUND)
  message(FATAL_ERROR "curses with wide characters (ncursesw) not found: the terminal face needs "
    "it. Install Debian's libncurses-dev, or configure with -DNOCTILUMEN_TERMINAL=OFF for a "
    "program that runs only with --keys.")
endif()
