// The reference of the idle and start-up rows: a plain ncurses program of the
// same shape as the main screen (a bar on row 1 with a clock at column 70, a
// shaded backdrop, a status line on row 25) that redraws its clock twice a
// second and sleeps in getch() between, as a careful curses program does.
// It ends on 'q' or a signal.
#include <curses.h>

#include <chrono>
#include <clocale>
#include <ctime>

namespace {

constexpr int kRedrawMs = 500;

void PaintScreen() {
  attrset(COLOR_PAIR(1));
  mvhline(0, 0, ' ', COLS);
  mvaddstr(0, 1, " Applications  Utilities  Help ");
  for (int row = 1; row < LINES - 1; ++row) {
    attrset(COLOR_PAIR(2));
    mvhline(row, 0, ACS_CKBOARD, COLS);
  }
  attrset(COLOR_PAIR(1) | A_BOLD);
  mvhline(LINES - 1, 0, ' ', COLS);
  mvaddstr(LINES - 1, 9, "[F1] Help      [F2] Hot Keys      [ESC] Exit");
}

void PaintClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  attrset(COLOR_PAIR(3) | A_BOLD);
  mvaddstr(0, 69, text);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_CYAN, COLOR_BLUE);
  init_pair(3, COLOR_YELLOW, COLOR_BLUE);
  PaintScreen();
  PaintClock();
  refresh();
  const auto start = std::chrono::steady_clock::now();
  for (long step = 1;; ++step) {
    const auto due = start + std::chrono::milliseconds(step * kRedrawMs);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        due - std::chrono::steady_clock::now());
    timeout(wait.count() > 0 ? static_cast<int>(wait.count()) : 0);
    if (getch() == 'q') break;
    PaintClock();
    refresh();
  }
  endwin();
  return 0;
}
