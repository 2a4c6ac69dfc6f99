/*
 * Drives a terminal program inside tmux and reads back what it drew, so that a test can act like a
 * user at a keyboard. Each session has its own tmux server, and every later call is a separate
 * tmux command aimed at that server's socket. Input goes in as sent keys; the screen comes back as
 * captured text, split into rows or parsed into styled cells. The program draws at its own pace,
 * so a test should wait for a condition before it checks the screen. The exit status is read from
 * the screen too.
 */
#include "tests/docviewer/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace korvadoc::testing {

namespace {

constexpr char kExitMark[] = "KORVADOC-EXIT=";

// Returns all of the command's standard output. Its exit status is dropped, so a command that
// fails or cannot start shows up only as missing output.
std::string run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

std::vector<std::string> splitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(start, end - start));
        // Steps over the newline, so a final one adds no empty row, while blank rows in between
        // are kept.
        start = end + 1;
    }
    return rows;
}

// Applies one SGR sequence's parameters to the current style.
void applySgr(const std::string& params, PaneCell& style) {
    std::vector<int> values;
    std::size_t start = 0;
    // The <= lets an empty parameter list yield one value, 0, so that a bare ESC[m resets the
    // style.
    while (start <= params.size()) {
        std::size_t end = params.find(';', start);
        if (end == std::string::npos) end = params.size();
        std::string part = params.substr(start, end - start);
        values.push_back(part.empty() ? 0 : std::stoi(part));
        start = end + 1;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        int v = values[i];
        if (v == 0) {
            style.fg = style.bg = -1;
            style.bold = false;
        } else if (v == 1) {
            style.bold = true;
        } else if (v == 22) {
            style.bold = false;
        } else if (v >= 30 && v <= 37) {
            style.fg = v - 30;
        } else if (v == 39) {
            style.fg = -1;
        } else if (v >= 40 && v <= 47) {
            style.bg = v - 40;
        } else if (v == 49) {
            style.bg = -1;
        } else if (v >= 90 && v <= 97) {
            // Bright colours follow the eight plain ones: 94 gives 12.
            style.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            style.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            (v == 38 ? style.fg : style.bg) = values[i + 2];
            // Skips the two values used up: in 38;5;1 the 1 is a colour and must not be read as
            // bold.
            i += 2;
        }
    }
}

// Together with the process id this keeps socket names apart, both within one test program and
// between programs running at once.
std::atomic<int> gSessions{0};

}  // namespace

std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            // A single quote cannot stand inside single quotes, so the word is closed, an escaped
            // quote added and the word reopened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

TmuxSession::TmuxSession(const std::string& command, const std::string& folder, int cols, int rows,
                         const std::string& term) {
    socket_ = "korvadoc-test-" + std::to_string(getpid()) + "-" + std::to_string(gSessions++);
    // No leak check at the end: a viewer whose terminal the test has already closed would
    // hang in it.
    std::string inner = "env TERM=" + term +
                        " LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " + command +
                        "; echo " + kExitMark + "$?; sleep 600";
    // Quoting the inner line as one word leaves $? for the shell in the pane, which expands it
    // after the program ends. The sleep there keeps the pane open so that the last screen and the
    // exit mark can still be captured. The empty configuration keeps a user's own tmux settings
    // out.
    tmux("-f /dev/null new-session -d -s korvadoc -x " + std::to_string(cols) + " -y " +
         std::to_string(rows) + " -c " + shellQuote(folder) + " " + shellQuote(inner));
    // The session's window keeps the size given, whatever clients attach.
    tmux("set-option -g window-size manual");
}

TmuxSession::~TmuxSession() {
    tmux("kill-server");
}

std::string TmuxSession::tmux(const std::string& args) {
    return run("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

// The names go to the shell unquoted, so "Down Down Enter" is three key presses.
void TmuxSession::keys(const std::string& names) {
    tmux("send-keys -t korvadoc " + names);
}

void TmuxSession::text(const std::string& literal) {
    // With -l tmux looks up no key names: "Enter" is typed as five letters.
    tmux("send-keys -t korvadoc -l " + shellQuote(literal));
}

void TmuxSession::resize(int cols, int rows) {
    tmux("resize-window -t korvadoc -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxSession::lines() {
    return splitRows(tmux("capture-pane -t korvadoc -p"));
}

std::vector<std::vector<PaneCell>> TmuxSession::cells() {
    std::vector<std::vector<PaneCell>> result;
    for (const std::string& row : splitRows(tmux("capture-pane -t korvadoc -p -e"))) {
        std::vector<PaneCell> cellsOfRow;
        PaneCell style;
        for (std::size_t i = 0; i < row.size();) {
            if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
                std::size_t end = row.find('m', i);
                // A sequence without its end drops the rest of the row; the cells before it are
                // kept.
                if (end == std::string::npos) break;
                applySgr(row.substr(i + 2, end - i - 2), style);
                i = end + 1;
                continue;
            }
            auto lead = static_cast<unsigned char>(row[i]);
            // The lead byte gives the length of the UTF-8 character, so a two-byte letter becomes
            // one cell, not two.
            std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            PaneCell cell = style;
            cell.ch = row.substr(i, length);
            cellsOfRow.push_back(cell);
            i += length;
        }
        result.push_back(cellsOfRow);
    }
    return result;
}

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& ready) {
    // The steady clock keeps the limit at ten seconds even if the system time is changed
    // meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready(lines())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
}

bool TmuxSession::waitForText(const std::string& text) {
    return waitFor([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    });
}

bool TmuxSession::waitForRow(std::size_t row, const std::string& text) {
    return waitFor([&](const std::vector<std::string>& rows) {
        // The size is tested first because a capture can have fewer rows, or none if tmux failed.
        return rows.size() > row && rows[row] == text;
    });
}

int TmuxSession::exitStatus() {
    int status = -1;
    waitFor([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
            std::size_t at = row.find(kExitMark);
            if (at != std::string::npos) {
                // sizeof counts the terminating null, hence the - 1 to land on the first digit. If
                // the mark does not appear in time, status stays -1.
                status = std::stoi(row.substr(at + sizeof kExitMark - 1));
                return true;
            }
        }
        return false;
    });
    return status;
}

}  // namespace korvadoc::testing
