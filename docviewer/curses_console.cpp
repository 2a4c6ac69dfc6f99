#include "docviewer/curses_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>  // after curses.h; only for checking the terminal type
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

#include "docviewer/cp437.h"

namespace korvadoc {

namespace {

// PC colour numbers 0..7 as curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

volatile sig_atomic_t gBreakRequested = 0;
volatile sig_atomic_t gQuitRequested = 0;

void onInterrupt(int) {
    gBreakRequested = 1;
}
void onTerminate(int) {
    gQuitRequested = 1;
}

void installSignal(int signal, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

struct CursesConsole::State {
    TextScreen last;
    bool bright16 = false;  // the terminal has colours 8..15 of its own
    bool colour = false;
    bool tooSmall = false;

    // Pairs: background * 16 + (foreground ^ 7) on 16-colour terminals, background * 8 +
    // (foreground ^ 7) on 8-colour ones, so that pair 0, the terminal's own light grey on
    // black, is PC colour 7 on 0.
    void setUpColours() {
        if (!has_colors()) return;
        start_color();
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colour = true;
        bright16 = COLORS >= 16 && COLOR_PAIRS >= 128;
        int foregrounds = bright16 ? 16 : 8;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < foregrounds; ++fg) {
                int pair = bg * foregrounds + (fg ^ 7);
                if (pair == 0) continue;
                short cfg = kCursesColour[fg & 7];
                if (fg >= 8) cfg = static_cast<short>(cfg + 8);
                init_pair(static_cast<short>(pair), cfg, kCursesColour[bg]);
            }
        }
    }

    void cellStyle(std::uint8_t attr, attr_t& style, short& pair) const {
        int fg = attrFg(attr);
        int bg = attrBg(attr) & 7;
        style = A_NORMAL;
        pair = 0;
        if (!colour) {
            if (bg != 0) style = A_REVERSE;
            return;
        }
        if (bright16) {
            pair = static_cast<short>(bg * 16 + (fg ^ 7));
        } else {
            pair = static_cast<short>(bg * 8 + ((fg & 7) ^ 7));
            if (fg >= 8) style = A_BOLD;
        }
    }

    void draw() {
        tooSmall = LINES < TextScreen::kRows || COLS < TextScreen::kCols;
        if (tooSmall) {
            drawTooSmall();
            return;
        }
        for (int row = 1; row <= TextScreen::kRows; ++row) {
            for (int col = 1; col <= TextScreen::kCols; ++col) {
                const Cell& cell = last.at(row, col);
                attr_t style;
                short pair;
                cellStyle(cell.attr, style, pair);
                wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
                cchar_t glyph;
                setcchar(&glyph, text, style, pair, nullptr);
                mvadd_wch(row - 1, col - 1, &glyph);
            }
        }
        if (last.cursorVisible()) {
            move(last.cursorRow() - 1, last.cursorCol() - 1);
            curs_set(1);
        } else {
            move(TextScreen::kRows - 1, TextScreen::kCols - 1);
            curs_set(0);
        }
        refresh();
    }

    void drawTooSmall() {
        bkgdset(' ' | COLOR_PAIR(0));
        erase();
        std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
        const std::string message[] = {
            "KORVADOC needs a terminal of at least 80 x 25 characters.",
            "This one has " + size + ".",
            "Make the window larger, or press Esc to leave.",
        };
        int row = 0;
        for (const std::string& text : message) {
            if (row >= LINES) break;
            mvaddnstr(row++, 0, text.c_str(), COLS);
        }
        curs_set(0);
        refresh();
    }
};

std::unique_ptr<CursesConsole> CursesConsole::open() {
    std::setlocale(LC_ALL, "");
    // The screen shows code page 437 as Unicode, so it needs a UTF-8 terminal.
    if (!utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    set_escdelay(25);
    // curses ends the program over a terminal type it does not know; ask first.
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return nullptr;
    del_curterm(cur_term);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) return nullptr;
    set_term(screen);
    return std::unique_ptr<CursesConsole>(new CursesConsole());
}

CursesConsole::CursesConsole() : state_(std::make_unique<State>()) {
    raw();  // Ctrl-C arrives as a key: Ctrl-Break redraws instead of ending the program
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    timeout(100);
    state_->setUpColours();
    installSignal(SIGINT, onInterrupt);
    installSignal(SIGTERM, onTerminate);
    installSignal(SIGHUP, onTerminate);
}

CursesConsole::~CursesConsole() {
    // Back to light grey on black and a clear screen.
    bkgdset(' ' | COLOR_PAIR(0));
    attrset(A_NORMAL);
    erase();
    refresh();
    curs_set(1);
    endwin();
}

int CursesConsole::readKey() {
    for (;;) {
        if (gQuitRequested) return kKeyQuit;
        if (gBreakRequested) {
            gBreakRequested = 0;
            if (!state_->tooSmall) return kKeyBreak;
        }
        wint_t ch;
        int kind = get_wch(&ch);
        if (kind == ERR) {
            // A terminal that has gone away answers at once and for ever: end as on a hang-up
            // instead of spinning.
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                return kKeyQuit;
            continue;
        }
        int key = kKeyNone;
        if (kind == KEY_CODE_YES) {
            switch (ch) {
                case KEY_RESIZE:
                    state_->draw();
                    continue;
                case KEY_UP:
                    key = kKeyUp;
                    break;
                case KEY_DOWN:
                    key = kKeyDown;
                    break;
                case KEY_LEFT:
                    key = kKeyLeft;
                    break;
                case KEY_RIGHT:
                    key = kKeyRight;
                    break;
                case KEY_HOME:
                case KEY_A1:
                    key = kKeyHome;
                    break;
                case KEY_END:
                case KEY_C1:
                    key = kKeyEnd;
                    break;
                case KEY_PPAGE:
                case KEY_A3:
                    key = kKeyPgUp;
                    break;
                case KEY_NPAGE:
                case KEY_C3:
                    key = kKeyPgDn;
                    break;
                case KEY_BACKSPACE:
                    key = kKeyBackspace;
                    break;
                case KEY_ENTER:
                    key = kKeyEnter;
                    break;
                default:
                    continue;
            }
        } else {
            switch (ch) {
                case 27: {
                    // Esc alone; Esc followed at once by a character is an Alt combination,
                    // which the viewer does not use.
                    nodelay(stdscr, TRUE);
                    wint_t follow;
                    int more = get_wch(&follow);
                    timeout(100);
                    if (more != ERR) continue;
                    key = kKeyEsc;
                    break;
                }
                case '\r':
                case '\n':
                    key = kKeyEnter;
                    break;
                case 8:
                case 127:
                    key = kKeyBackspace;
                    break;
                case 3:   // Ctrl-C, the terminal's Ctrl-Break
                case 12:  // Ctrl-L, the terminal's usual redraw key
                    key = kKeyBreak;
                    break;
                default:
                    if (ch >= 0x20 && ch < 0x7F) key = static_cast<int>(ch);
                    break;
            }
        }
        if (key == kKeyNone) continue;
        if (key == kKeyBreak) {
            // The terminal may have been garbled: repaint it all.
            clearok(curscr, TRUE);
        }
        // While the screen cannot be shown only Esc is taken.
        if (state_->tooSmall && key != kKeyEsc) continue;
        return key;
    }
}

void CursesConsole::show(const TextScreen& screen) {
    state_->last = screen;
    state_->draw();
}

void CursesConsole::beep() {
    ::beep();
}

void CursesConsole::pause(int milliseconds) {
    napms(milliseconds);
}

}  // namespace korvadoc
