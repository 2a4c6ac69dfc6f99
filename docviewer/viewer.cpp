/*
 * Shows a text in a 23-row window between a title row and a command row, and moves through it by
 * keys, numbers or searches. The loop reads one key at a time and hands it to the command step,
 * whose false result ends the session. Drawing changes the screen in memory first and then shows
 * it on the console. The first visible line, top_, is the state that all movement shares; the
 * number commands also build on the chapter and section typed before.
 */
#include "docviewer/viewer.h"

#include <algorithm>
#include <cstdio>

namespace korvadoc {

namespace {

constexpr std::uint8_t kBarAttr = makeAttr(kBlack, kLightGrey);
constexpr std::uint8_t kInputAttr = makeAttr(kWhite, kLightGrey);
constexpr int kBarWidth = 79;
constexpr int kEchoPauseMs = 100;

constexpr char kTitle[] =
    "            KORVADOC.EXE v1.1a  -  the manual of KORVA, piano editor and tutor";
constexpr char kCommandLine[] =
    " Command\x10     (C)hapter,(S)ection,(I)tem,(F)ind,(N)ext    \x18\x19 PgUp PgDn Esc-Exit";

char upper(int c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Builds the text that is searched for, such as "3.2.0" for chapter 3, section 2 and no item.
std::string numberText(int chapter, int section, int item) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.%d.%d", chapter, section, item);
    return text;
}

}  // namespace

Viewer::Viewer(DocText text, Console& console, int topLine)
    : text_(std::move(text)), console_(console) {
    // A kept line may lie beyond a text that has become shorter: 500 in a text of 30 lines becomes
    // 29. The inner max keeps the range valid for an empty text.
    top_ = std::clamp(topLine, 0, std::max(0, text_.lineCount() - 1));
}

void Viewer::run() {
    redrawAll();
    while (!quit_) {
        if (!command(console_.readKey())) break;
    }
}

void Viewer::redrawAll() {
    // While this is set, show() does nothing, so the three drawing steps below reach the console
    // as one picture.
    batching_ = true;
    screen_.setCursor(1, 1, false);
    drawTitleRow();
    drawCommandRow();
    drawWindow(top_);
    batching_ = false;
    show();
}

void Viewer::clearBar(int row) {
    screen_.write(row, 1, std::string(kBarWidth, ' '), kBarAttr);
}

void Viewer::drawTitleRow() {
    clearBar(1);
    screen_.write(1, 1, kTitle, kBarAttr);
    show();
}

void Viewer::drawCommandRow() {
    clearBar(kCommandRow);
    screen_.write(kCommandRow, 1, kCommandLine, kBarAttr);
    show();
}

void Viewer::drawLine(int row, int line, Highlight highlight) {
    screen_.clearRows(row, row, kTextAttr);
    if (line >= 0 && line < text_.lineCount())
        renderLine(screen_, row, text_.lines[line], highlight);
}

void Viewer::drawWindow(int top) {
    top_ = top;
    for (int row = kWindowFirstRow; row <= kWindowLastRow; ++row) {
        drawLine(row, top + row - kWindowFirstRow);
    }
    show();
}

bool Viewer::command(int key) {
    int count = text_.lineCount();
    switch (key) {
        case kKeyEsc:
        case kKeyQuit:
            return false;
        case kKeyBreak:
            redrawAll();
            return true;
        case kKeyHome:
            if (top_ != 0) drawWindow(0);
            return true;
        case kKeyEnd:
            // With 100 lines the last full window starts at 77. End from 90 does nothing, and
            // neither does a text shorter than the window, where the difference is negative.
            if (count - kWindowRows > top_) drawWindow(count - kWindowRows);
            return true;
        case kKeyUp:
            scrollUp();
            return true;
        case kKeyDown:
            scrollDown();
            return true;
        case kKeyPgUp:
            if (top_ != 0) drawWindow(std::max(0, top_ - kWindowRows));
            return true;
        case kKeyPgDn:
            if (top_ < count - kWindowRows) {
                // From 70 in 100 lines, 93 is cut back to 77 so that the window stays full.
                drawWindow(std::min(top_ + kWindowRows, count - kWindowRows));
            }
            return true;
        default:
            break;
    }
    switch (upper(keyChar(key))) {
        case 'C':
            chapter();
            break;
        case 'S':
            section();
            break;
        case 'I':
            item();
            break;
        case 'F':
            find();
            break;
        case 'N':
            next();
            break;
        default:
            break;
    }
    // A prompt may have met the end of the session, which it can report only through quit_.
    return !quit_;
}

void Viewer::echo(char letter) {
    screen_.put(kCommandRow, kInputCol, static_cast<std::uint8_t>(letter), kInputAttr);
    show();
    console_.pause(kEchoPauseMs);
}

void Viewer::scrollUp() {
    if (top_ <= 0) return;
    --top_;
    // The rows already drawn move with their attributes, so only the newly uncovered row has to be
    // rendered.
    screen_.insertRow(kWindowFirstRow, kWindowLastRow, kTextAttr);
    drawLine(kWindowFirstRow, top_);
    show();
}

void Viewer::scrollDown() {
    // Stops once the last line is in row 24 or above: with 30 lines, top_ gets no further than 7.
    if (top_ + kWindowRows >= text_.lineCount()) return;
    ++top_;
    screen_.deleteRow(kWindowFirstRow, kWindowLastRow, kTextAttr);
    drawLine(kWindowLastRow, top_ + kWindowRows - 1);
    show();
}

// The first line containing the number wins, so "3.0.0" is also found in "13.0.0"; without a match
// the window stays.
void Viewer::goToNumber(int chapter, int section, int item) {
    int line = findLine(text_, numberText(chapter, section, item), 0);
    if (line >= 0) drawWindow(line);
}

void Viewer::chapter() {
    echo('C');
    // Reset before the prompt, so after Esc the chapter is 0 and the window stays at the start of
    // the text.
    chapter_ = 0;
    drawWindow(0);
    if (auto typed = prompt(" Chapter", Input::kDigits)) {
        // Enter alone counts as 0, as std::stoi throws on an empty string. The prompt lets in
        // three digits at most, so the number cannot overflow.
        chapter_ = std::stoi(typed->empty() ? "0" : *typed);
        goToNumber(chapter_, 0, 0);
    }
}

void Viewer::section() {
    echo('S');
    section_ = 0;
    // Goes to the chapter's own heading first, and stays there if the prompt is cancelled.
    goToNumber(chapter_, 0, 0);
    if (auto typed = prompt(" Section", Input::kDigits)) {
        section_ = std::stoi(typed->empty() ? "0" : *typed);
        goToNumber(chapter_, section_, 0);
    }
}

void Viewer::item() {
    echo('I');
    item_ = 0;
    goToNumber(chapter_, section_, 0);
    if (auto typed = prompt("    Item", Input::kDigits)) {
        item_ = std::stoi(typed->empty() ? "0" : *typed);
        goToNumber(chapter_, section_, item_);
    }
}

void Viewer::showFound(int line) {
    drawWindow(line);
    std::size_t place = text_.lines[line].find(findText_);
    // drawWindow has drawn the line plain; its row is drawn again with the first match marked. The
    // place counts bytes of the stored line, not screen columns.
    drawLine(kWindowFirstRow, line, Highlight{place, findText_.size()});
    show();
}

void Viewer::find() {
    echo('F');
    // Cleared before the prompt, so a cancelled find leaves nothing for Next to search for.
    findText_.clear();
    if (auto typed = prompt("    Find", Input::kText)) {
        findText_ = *typed;
        // An empty text would be found in every line; there is nothing to show.
        if (findText_.empty()) return;
        int line = findLine(text_, findText_, 0);
        if (line >= 0) showFound(line);
    }
}

void Viewer::next() {
    echo('N');
    if (findText_.empty()) return;
    // Starts below the current top line, not below the last match, so scrolling in between changes
    // where the search goes on.
    int line = findLine(text_, findText_, top_ + 1);
    if (line >= 0) showFound(line);
}

void Viewer::drawPrompt(const char* label, const std::string& typed) {
    clearBar(kCommandRow);
    screen_.write(kCommandRow, 1, label, kBarAttr);
    screen_.put(kCommandRow, 9, 0x10, kBarAttr);
    screen_.write(kCommandRow, kInputCol, typed, kInputAttr);
    // The cursor stands just after the typed text: "12" puts it in column 12.
    screen_.setCursor(kCommandRow, kInputCol + static_cast<int>(typed.size()), true);
    show();
}

// Returns the typed text on Enter, possibly empty, and nothing on Esc or at the end of the
// session. The command row is put back in each case before the caller acts.
std::optional<std::string> Viewer::prompt(const char* label, Input kind) {
    std::size_t limit = kind == Input::kDigits ? kMaxNumberDigits : kMaxFindLength;
    std::string typed;
    std::optional<std::string> result;
    drawPrompt(label, typed);
    for (;;) {
        int key = console_.readKey();
        if (key == kKeyEnter) {
            result = typed;
            break;
        }
        if (key == kKeyEsc) break;
        if (key == kKeyQuit) {
            quit_ = true;
            break;
        }
        if (key == kKeyBreak) {
            // This draws the command row over the prompt and hides the cursor; drawPrompt below
            // brings both back.
            redrawAll();
        } else if (key == kKeyBackspace) {
            if (typed.empty()) {
                console_.beep();
            } else {
                typed.pop_back();
            }
        } else {
            int c = keyChar(key);
            bool allowed = kind == Input::kDigits ? (c >= '0' && c <= '9') : (c >= ' ' && c <= '~');
            // Codes from 0x100 up are refused whatever character keyChar gives for them. Nothing
            // has changed, so the prompt is not drawn again.
            if (!allowed || key >= 0x100) continue;
            if (typed.size() >= limit) {
                console_.beep();
                continue;
            }
            typed += static_cast<char>(c);
        }
        drawPrompt(label, typed);
    }
    screen_.setCursor(1, 1, false);
    drawCommandRow();
    return result;
}

}  // namespace korvadoc
