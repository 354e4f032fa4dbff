# Curses with wide characters. The program does not need it: it reads the terminal database
# itself. The terminal face's tests compare that reading with the terminal library's, and the
# benchmarks' floor is a curses program. Missing, the comparison is left out of the tests.
set(CURSES_NEED_WIDE TRUE)
find_package(Curses)
if(NOT CURSES_FOUND)
  message(WARNING "curses with wide characters (ncursesw) not found: the tests that compare the "
    "program's terminal descriptions with the terminal library's are left out. Install Debian's "
    "libncurses-dev to run them.")
endif()
