#pragma once

#include <optional>
#include <string>

#include "docviewer/console.h"
#include "docviewer/doc_text.h"
#include "docviewer/line_render.h"
#include "docviewer/text_screen.h"

namespace korvadoc {

inline constexpr int kWindowFirstRow = 2;
inline constexpr int kWindowLastRow = 24;
inline constexpr int kWindowRows = kWindowLastRow - kWindowFirstRow + 1;
inline constexpr int kCommandRow = 25;
inline constexpr int kInputCol = 10;
inline constexpr std::size_t kMaxFindLength = 60;
inline constexpr std::size_t kMaxNumberDigits = 3;

// The viewer: the screen layout, the command loop and its prompts.
class Viewer {
  public:
    // `topLine` is limited to the lines of the text.
    Viewer(DocText text, Console& console, int topLine);

    // Draws the screen and runs the command loop until Esc (or the end of the session).
    void run();

    int topLine() const { return top_; }
    const TextScreen& screen() const { return screen_; }
    const std::string& findText() const { return findText_; }

    // Draws every row again (Ctrl-Break, a terminal brought back to size).
    void redrawAll();

  private:
    // Rows 1 and 25 are cleared over 79 columns only, as the PC screen would scroll otherwise.
    void clearBar(int row);
    void drawTitleRow();
    void drawCommandRow();
    void drawWindow(int top);
    void drawLine(int row, int line, Highlight highlight = {});
    void show() {
        if (!batching_) console_.show(screen_);
    }

    // Returns false when the session ends.
    bool command(int key);
    void echo(char letter);
    void chapter();
    void section();
    void item();
    void find();
    void next();
    void scrollUp();
    void scrollDown();
    void goToNumber(int chapter, int section, int item);
    void showFound(int line);

    enum class Input { kDigits, kText };
    std::optional<std::string> prompt(const char* label, Input kind);
    void drawPrompt(const char* label, const std::string& typed);

    DocText text_;
    Console& console_;
    TextScreen screen_;
    int top_ = 0;
    int chapter_ = 0;
    int section_ = 0;
    int item_ = 0;
    std::string findText_;
    bool quit_ = false;
    bool batching_ = false;  // drawing the whole screen: show it once, complete
};

}  // namespace korvadoc
