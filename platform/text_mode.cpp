// The text mode on a pseudo-terminal: libvterm keeps the child's 80 x 25 screen, which is drawn
// into display page 0 cell by cell as it changes. Everything runs on the main thread: the loop
// pumps events (window, script), hands typed keys to the terminal and waits on the terminal
// for at most a millisecond, so that on the virtual clock a millisecond of the script is at
// least one of the child's.
#include "platform/text_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

extern char** environ;

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/dos.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/host/dos_internal.h"
#include "platform/host/events_internal.h"
#include "platform/host/surface_state.h"
#include "platform/surface.h"

namespace platform {
namespace {

constexpr int kRows = 25, kColumns = 80, kCellHeight = 14;
// How long a child may take to end after the hang-up before it is killed.
constexpr int kHangUpGraceMs = 2000;
// The palette of the text mode: the sixteen colours of the EGA's default palette.
constexpr uint8_t kTextPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr int kLightGrey = 7, kBlack = 0;

struct VTermDelete {
    void operator()(VTerm* vt) const { vterm_free(vt); }
};

struct Screen {
    std::unique_ptr<VTerm, VTermDelete> vt;
    VTermScreen* screen = nullptr;
    int master = -1;
    bool dirty[kRows][kColumns] = {};
    bool anyDirty = true;
};

int onDamage(VTermRect rect, void* user) {
    Screen& s = *static_cast<Screen*>(user);
    for (int r = std::max(rect.start_row, 0); r < std::min(rect.end_row, kRows); ++r)
        for (int c = std::max(rect.start_col, 0); c < std::min(rect.end_col, kColumns); ++c)
            s.dirty[r][c] = true;
    s.anyDirty = true;
    return 1;
}

// Nearest of the sixteen text colours for a colour given as red, green and blue.
int nearestTextColour(const VTermColor& colour) {
    static const uint8_t rgb[16][3] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = colour.rgb.red - rgb[i][0], dg = colour.rgb.green - rgb[i][1],
                   db = colour.rgb.blue - rgb[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int textColour(const VTermColor& colour, bool bold, bool foreground) {
    if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return bold ? 15 : kLightGrey;
    if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kBlack;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        // The terminal numbers its colours red before blue; the text mode blue before red.
        static const int kTextOfTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        const int index = colour.indexed.idx;
        const int text = kTextOfTerminal[index & 7] + (index & 8);
        // Curses gives the bright half as bold with the dark colour.
        return foreground && bold ? text | 8 : text;
    }
    return nearestTextColour(colour);
}

// The screen byte of a character: code page 437, whose control codes show pictures.
uint8_t screenByte(uint32_t codePoint) {
    static const uint16_t kLowPictures[32] = {
        0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    if (codePoint == 0) return ' ';
    for (int i = 1; i < 32; ++i)
        if (kLowPictures[i] == codePoint) return static_cast<uint8_t>(i);
    if (codePoint == 0x2302) return 0x7F;
    const uint8_t byte = cp437FromUnicode(codePoint);
    return byte != 0 ? byte : '?';
}

void drawCell(Screen& s, int row, int column) {
    VTermScreenCell cell;
    std::memset(&cell, 0, sizeof cell);
    vterm_screen_get_cell(s.screen, VTermPos{row, column}, &cell);
    const uint32_t codePoint = cell.chars[0];
    const uint8_t code = screenByte(codePoint);
    int fg = textColour(cell.fg, cell.attrs.bold != 0, true);
    int bg = textColour(cell.bg, false, false);
    if (cell.attrs.reverse != 0) std::swap(fg, bg);
    const int x = column * 8, top = row * kCellHeight;
    for (int line = 0; line < kCellHeight; ++line) {
        const uint8_t bits = kFont8x14[code][line];
        for (int bit = 0; bit < 8; ++bit)
            surface_detail::setPixel(0, x + bit, top + line, (bits & (0x80 >> bit)) ? fg : bg);
    }
}

void drawScreen(Screen& s) {
    if (!s.anyDirty) return;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (s.dirty[r][c]) {
                drawCell(s, r, c);
                s.dirty[r][c] = false;
            }
    s.anyDirty = false;
    ++surface_detail::state().pageVersion[0];
}

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// What the terminal answers, written to the child (key sequences, status replies).
void flushOutput(Screen& s) {
    char buffer[256];
    for (std::size_t n; (n = vterm_output_read(s.vt.get(), buffer, sizeof buffer)) > 0;)
        writeAll(s.master, buffer, n);
}

// A BIOS key as a terminal keyboard sends it.
void typeKey(Screen& s, BiosKey key) {
    VTerm* vt = s.vt.get();
    const bool extended = key.character == 0 || key.character == 0xE0;
    if (!extended) {
        switch (key.character) {
            case 27:
                vterm_keyboard_key(vt, VTERM_KEY_ESCAPE, VTERM_MOD_NONE);
                break;
            case 13:
                vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE);
                break;
            case 8:
                vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE);
                break;
            case 9:
                vterm_keyboard_key(vt, VTERM_KEY_TAB, VTERM_MOD_NONE);
                break;
            default:
                if (key.character < 32)
                    vterm_keyboard_unichar(vt, 'a' + key.character - 1, VTERM_MOD_CTRL);
                else
                    vterm_keyboard_unichar(vt, unicodeFromCp437(key.character), VTERM_MOD_NONE);
        }
        flushOutput(s);
        return;
    }
    VTermKey named = VTERM_KEY_NONE;
    switch (key.scanCode) {
        case 0x48:
            named = VTERM_KEY_UP;
            break;
        case 0x50:
            named = VTERM_KEY_DOWN;
            break;
        case 0x4B:
            named = VTERM_KEY_LEFT;
            break;
        case 0x4D:
            named = VTERM_KEY_RIGHT;
            break;
        case 0x47:
            named = VTERM_KEY_HOME;
            break;
        case 0x4F:
            named = VTERM_KEY_END;
            break;
        case 0x49:
            named = VTERM_KEY_PAGEUP;
            break;
        case 0x51:
            named = VTERM_KEY_PAGEDOWN;
            break;
        case 0x52:
            named = VTERM_KEY_INS;
            break;
        case 0x53:
            named = VTERM_KEY_DEL;
            break;
        case 0x85:
            named = static_cast<VTermKey>(VTERM_KEY_FUNCTION(11));
            break;
        case 0x86:
            named = static_cast<VTermKey>(VTERM_KEY_FUNCTION(12));
            break;
        default:
            if (key.scanCode >= 0x3B && key.scanCode <= 0x44)
                named = static_cast<VTermKey>(VTERM_KEY_FUNCTION(key.scanCode - 0x3B + 1));
    }
    if (named == VTERM_KEY_NONE) return;  // Alt and Ctrl combinations the viewer has no use for
    vterm_keyboard_key(vt, named, VTERM_MOD_NONE);
    flushOutput(s);
}

// Reads what the child wrote; false once the terminal is closed on its side.
bool readChild(Screen& s) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(s.master, buffer, sizeof buffer);
        if (n > 0) {
            vterm_input_write(s.vt.get(), buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;  // end of file, or EIO once the child and its descendants closed it
    }
}

// The pages and the palette the program had, put back when the text mode ends.
struct GraphicsKept {
    std::vector<uint8_t> page0;
    int visualPage = 0;
    int palette[16] = {};

    GraphicsKept() {
        surface_detail::SurfaceState& st = surface_detail::state();
        const uint8_t* first = &st.planes[0][0][0];
        page0.assign(first, first + sizeof st.planes[0]);
        visualPage = st.visualPage;
        for (int i = 0; i < 16; ++i) palette[i] = getPalette(i);
    }
    ~GraphicsKept() {
        surface_detail::SurfaceState& st = surface_detail::state();
        std::memcpy(&st.planes[0][0][0], page0.data(), page0.size());
        ++st.pageVersion[0];
        setVisualPage(visualPage);
        for (int i = 0; i < 16; ++i) setPalette(i, palette[i]);
    }
    GraphicsKept(const GraphicsKept&) = delete;
    GraphicsKept& operator=(const GraphicsKept&) = delete;
};

// The environment of the child: the program's own, with a terminal that speaks what libvterm
// understands, in UTF-8, and no display to open a window of its own on.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        for (const char* drop : {"TERM=", "LC_ALL=", "DISPLAY=", "WAYLAND_DISPLAY="})
            if (entry.rfind(drop, 0) == 0) goto skip;
        env.push_back(entry);
    skip:;
    }
    env.emplace_back("TERM=xterm");
    env.emplace_back("LC_ALL=C.UTF-8");
    return env;
}

pid_t startChild(std::string program, const char* argument, int& master) {
    // Everything the child needs is made before the fork: only exec follows it there.
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string arg = argument != nullptr ? argument : "";
    char* argv[] = {program.data(), argument != nullptr ? arg.data() : nullptr, nullptr};
    struct winsize size {};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child != 0) return child;
    execve(program.c_str(), argv, envp.data());
    _exit(127);
}

}  // namespace

int runInTextMode(const char* dosProgram, const char* argument) {
    std::string host;
    if (!resolveDosPath(dosProgram, Resolve::Existing, host)) return -1;
    if (access(host.c_str(), X_OK) != 0) {
        failFromErrno(errno, false);
        return -1;
    }
    Screen s;
    s.vt.reset(vterm_new(kRows, kColumns));
    if (!s.vt) {
        setDosError(8);  // insufficient memory
        return -1;
    }
    vterm_set_utf8(s.vt.get(), 1);
    s.screen = vterm_obtain_screen(s.vt.get());
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c;
        std::memset(&c, 0, sizeof c);
        c.damage = onDamage;
        return c;
    }();
    vterm_screen_set_callbacks(s.screen, &callbacks, &s);
    vterm_screen_reset(s.screen, 1);

    const pid_t child = startChild(host, argument, s.master);
    if (child < 0) {
        failFromErrno(errno, false);
        return -1;
    }
    fcntl(s.master, F_SETFL, fcntl(s.master, F_GETFL) | O_NONBLOCK);

    GraphicsKept kept;
    setVisualPage(0);
    for (int i = 0; i < 16; ++i) setPalette(i, kTextPalette[i]);
    for (auto& row : s.dirty)
        for (bool& cell : row) cell = true;
    drawScreen(s);

    // A quit (window closed, a signal, the script's end) hangs up the terminal, which ends the
    // child; the request reaches the program once its graphics screen is back.
    holdRequests(true);
    int status = 0;
    bool open = true;
    bool hungUp = false;
    uint64_t hungUpAt = 0;
    for (;;) {
        while (biosKeyAvailable()) typeKey(s, biosReadKey());
        if (open) open = readChild(s);
        drawScreen(s);
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) break;
        if (!hungUp && quitRequestWaiting()) {
            kill(child, SIGHUP);
            hungUp = true;
            hungUpAt = clockMicros();
        } else if (hungUp && hungUpAt != UINT64_MAX &&
                   clockMicros() - hungUpAt >= kHangUpGraceMs * 1000ull) {
            kill(child, SIGKILL);
            hungUpAt = UINT64_MAX;  // once
        }
        // On the real clock the wait is on the terminal itself (the child's output wakes it),
        // short enough for keys from the window; on the virtual clock a turn is a millisecond of
        // both.
        pollfd wait{.fd = s.master, .events = POLLIN, .revents = 0};
        if (clockMode() == ClockMode::Real) {
            poll(&wait, open ? 1 : 0, 10);
            pumpEvents();
        } else {
            poll(&wait, open ? 1 : 0, 1);
            idle();
        }
    }
    holdRequests(false);
    if (open) readChild(s);
    close(s.master);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace platform
