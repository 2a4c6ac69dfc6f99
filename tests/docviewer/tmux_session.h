#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvadoc::testing {

// One cell of a captured pane: its character (UTF-8) and the colours tmux drew it in.
struct PaneCell {
    std::string ch;
    int fg = -1;  // -1: the terminal's default; 0..15 otherwise
    int bg = -1;
    bool bold = false;
};

// A program run in a detached tmux session on its own server socket, so that tests can run
// side by side. The program's exit status is printed into the pane when it ends.
class TmuxSession {
  public:
    // Runs `command` (a shell command line) in `folder` inside a `cols` x `rows` terminal of the
    // given TERM type.
    TmuxSession(const std::string& command, const std::string& folder, int cols = 80, int rows = 25,
                const std::string& term = "tmux-256color");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names ("Enter", "PgDn", "C-c") or literal text.
    void keys(const std::string& names);
    void text(const std::string& literal);
    void resize(int cols, int rows);

    std::vector<std::string> lines();
    std::vector<std::vector<PaneCell>> cells();

    // Waits (up to a few seconds) until `ready` holds for the pane's lines; false if it never
    // does.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& ready);
    bool waitForText(const std::string& text);
    // Waits until pane row `row` (from 0) reads exactly `text`.
    bool waitForRow(std::size_t row, const std::string& text);
    // Waits for the program to end; its exit status, or -1.
    int exitStatus();

  private:
    std::string tmux(const std::string& args);
    std::string socket_;
};

// Quotes a word for the shell.
std::string shellQuote(const std::string& word);

}  // namespace korvadoc::testing
