// The terminal types the terminal face's fuzz target runs on: xterm-256color as the system has
// it, and descriptions of its own, compiled by tic at the start into a folder of their own: a
// terminal without automatic margins nor pending wrap whose strings carry delays, one with
// margins but no pending wrap, and three the face must refuse. Each comes with the strings the
// hand-back must leave at the end (empty where the type has none).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>

namespace noctilumen::fuzz {

inline constexpr std::string_view kCraftedSources =
    "fuzz-bare|no margins nor pending wrap; every string delayed,\n"
    "\tcols#80, lines#24,\n"
    "\tbel=^G, clear=\\E[H\\E[2J$<20>, cr=\\r, cub1=^H, cud1=\\n, cuf1=\\E[C,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH$<5>, el=\\E[K$<3>, ed=\\E[J$<10*>, sgr0=\\E[m$<2>,\n"
    "\tcivis=\\E[?25l$<1>, cnorm=\\E[?25h, bold=\\E[1m, blink=\\E[5m,\n"
    "\tenacs=\\E)0, smacs=^N$<1>, rmacs=^O,\n"
    "\tacsc=``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~,\n"
    "fuzz-margins|margins without pending wrap; colours; an alternate screen,\n"
    "\tam, cols#80, lines#25, colors#8, pairs#64,\n"
    "\tbel=^G, clear=\\E[H\\E[2J, cr=\\r, cub1=^H, cud1=\\n, cup=\\E[%i%p1%d;%p2%dH,\n"
    "\tel=\\E[K, ed=\\E[J, sgr0=\\E[0m, civis=\\E[?25l, cnorm=\\E[?25h, bold=\\E[1m,\n"
    "\tsmcup=\\E[?1049h, rmcup=\\E[?1049l, setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm,\n"
    "\thpa=\\E[%i%p1%dG, vpa=\\E[%i%p1%dd, ech=\\E[%p1%dX, cuf=\\E[%p1%dC,\n"
    "fuzz-dumb|cannot place the cursor,\n"
    "\tam, cols#80, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n"
    "fuzz-printer|a hard-copy terminal,\n"
    "\thc, os, cols#132, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n";

struct TerminalType {
  std::string name;
  bool refused;
  // What the end of a run must leave after the last of its opposite.
  std::string_view enterAlternate;
  std::string_view leaveAlternate;
  std::string_view hideCursor;
  std::string_view showCursor;
  std::string_view attributesOff;
};

inline const std::array<TerminalType, 7>& terminalTypes() {
  static const std::array<TerminalType, 7> types = {{
      {"xterm-256color", false, "\x1B[?1049h", "\x1B[?1049l", "\x1B[?25l", "\x1B[?25h", "\x1B[m"},
      {"fuzz-bare", false, "", "", "\x1B[?25l", "\x1B[?25h", "\x1B[m"},
      {"fuzz-margins", false, "\x1B[?1049h", "\x1B[?1049l", "\x1B[?25l", "\x1B[?25h", "\x1B[0m"},
      {"fuzz-dumb", true, "", "", "", "", ""},
      {"fuzz-printer", true, "", "", "", "", ""},
      {"fuzz-none-such", true, "", "", "", "", ""},
      {std::string(300, 'x'), true, "", "", "", "", ""},
  }};
  return types;
}

// Compiles the crafted descriptions into a new folder, with a copy of the system's
// xterm-256color, and has the terminal library look there alone. (Given a list of folders
// instead, TERMINFO_DIRS, libtinfo 6.4 rebuilds its cache of them when a second has passed
// since the last lookup and loses the old names: a leak that LeakSanitizer sees in a process
// that starts many faces, never in the program.) The folder, or empty when they did not compile.
inline std::string installCraftedTerminals() {
  char folder[] = "/tmp/noctilumen-fuzz-terminfo-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string source = std::string{folder} + "/crafted.src";
  std::ofstream(source) << kCraftedSources;
  const std::string into = " -o '" + std::string{folder} + "' ";
  const std::string commands = "tic" + into + "'" + source + "' 2>/dev/null && infocmp -x " +
                               "xterm-256color | tic -x" + into + "- 2>/dev/null";
  if (std::system(commands.c_str()) != 0) return {};
  setenv("TERMINFO", folder, 1);
  return folder;
}

}  // namespace noctilumen::fuzz
