// The floor for a program of Noctilumen's kind: plain C on ncursesw that draws one framed colour
// screen, the title screen's frames and texts, and waits for a key. start_bench measures it
// beside Noctilumen; nothing less can put that screen up.
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>

enum { kFramePair = 1, kTextPair = 2 };

struct Frame {
  int top, left, bottom, right, doubled;
};

static const struct Frame kFrames[] = {
    {1, 1, 24, 79, 1},   {3, 28, 6, 52, 0},   {8, 19, 17, 62, 1},
    {12, 28, 16, 52, 0}, {19, 26, 22, 54, 0},
};

struct Text {
  int row, column;
  const char* text;
};

static const struct Text kTexts[] = {
    {4, 30, "Noctilumen ON DISPLAY"},
    {5, 35, "Version 2.0"},
    {9, 22, "This program is free to use and share."},
    {10, 22, "If the stars bring you joy, pass it on"},
    {11, 23, "to a friend who loves the night sky."},
    {13, 33, "Noctilumen Lab"},
    {14, 33, "283 Stars Lane"},
    {15, 30, "Orion Belt, SK 0600"},
    {20, 29, "(c) 2026 Noctilumen Lab"},
    {21, 33, "Noctilumen Lab"},
    {25, 1, "Press any key to continue"},
};

// Rows and columns count from 1, as on the program's screen.
static void drawFrame(const struct Frame* f) {
  const cchar_t* side = f->doubled ? WACS_D_VLINE : WACS_VLINE;
  const cchar_t* edge = f->doubled ? WACS_D_HLINE : WACS_HLINE;
  attron(COLOR_PAIR(kFramePair));
  for (int row = f->top + 1; row < f->bottom; ++row) {
    mvadd_wch(row - 1, f->left - 1, side);
    mvadd_wch(row - 1, f->right - 1, side);
  }
  for (int column = f->left + 1; column < f->right; ++column) {
    mvadd_wch(f->top - 1, column - 1, edge);
    mvadd_wch(f->bottom - 1, column - 1, edge);
  }
  mvadd_wch(f->top - 1, f->left - 1, f->doubled ? WACS_D_ULCORNER : WACS_ULCORNER);
  mvadd_wch(f->top - 1, f->right - 1, f->doubled ? WACS_D_URCORNER : WACS_URCORNER);
  mvadd_wch(f->bottom - 1, f->left - 1, f->doubled ? WACS_D_LLCORNER : WACS_LLCORNER);
  mvadd_wch(f->bottom - 1, f->right - 1, f->doubled ? WACS_D_LRCORNER : WACS_LRCORNER);
  attroff(COLOR_PAIR(kFramePair));
}

int main(void) {
  setlocale(LC_CTYPE, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(kFramePair, COLOR_MAGENTA, COLOR_BLACK);
  init_pair(kTextPair, COLOR_WHITE, COLOR_BLACK);
  for (size_t i = 0; i < sizeof kFrames / sizeof kFrames[0]; ++i) drawFrame(&kFrames[i]);
  attron(COLOR_PAIR(kTextPair));
  for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) {
    mvaddstr(kTexts[i].row - 1, kTexts[i].column - 1, kTexts[i].text);
  }
  refresh();
  getch();
  endwin();
  return 0;
}
