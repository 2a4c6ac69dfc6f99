/*
 * Reads a text file into a list of far memory lines and shows it in a framed list box, for
 * browsing or for choosing a line. viewTextFile loads the lines before it opens the window, so the
 * file may be rewritten while the viewer is up, as happens when help is called from within help.
 * Viewers can nest: openViewer names the innermost one, and each viewer puts back the previous one
 * and the shared dialog buttons when it ends.
 */
#include "help/text_viewer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/input.h"

namespace {

constexpr int16_t kViewerHelpContext = 16;

// The scope of the innermost open viewer, whose Help button shows the viewer's topic over the
// screen it saved.
DialogScope* openViewer = nullptr;

void viewerHelp() {
    if (openViewer != nullptr) {
        openViewer->showHelp();
    } else if (dialogHooks.showHelp != nullptr) {
        // With no viewer open there is no saved screen to hand over, and whatever block comes back
        // is not needed.
        void* kept = dialogHooks.showHelp(nullptr, 0);
        platform::farFree(kept);
    }
}

// The prototype buttons, which a nested dialog places elsewhere, go back where the outer dialog
// had them.
class KeepDialogButtons {
  public:
    KeepDialogButtons() : ok_(okButton), cancel_(cancelButton), help_(helpButton) {}
    // Runs on every way out of the scope that holds the object, early returns included.
    ~KeepDialogButtons() {
        okButton = ok_;
        cancelButton = cancel_;
        helpButton = help_;
    }
    KeepDialogButtons(const KeepDialogButtons&) = delete;
    KeepDialogButtons& operator=(const KeepDialogButtons&) = delete;

  private:
    PushButton ok_, cancel_, help_;
};

}  // namespace

bool TextLines::addPiece(const char* text, std::size_t length) {
    char* copy = static_cast<char*>(platform::farMalloc(length + 1));
    if (!checkFar(copy)) return false;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    // The cursor goes to the end first, so that the lines keep the order of the file.
    list_.toLast();
    if (list_.insertAfterCursor(copy) == 0) {
        // The list has not taken the copy, so it still has to be freed here.
        platform::farFree(copy);
        return false;
    }
    return true;
}

bool TextLines::addLine(const char* text, int maxLines) {
    std::size_t length = std::strlen(text);
    std::size_t start = 0;
    // The body runs at least once, so an empty line is stored as one empty piece. With pieces of
    // 79, a line of 100 characters becomes 79 and 21.
    do {
        // False stands for a full list as well as for lack of memory; the caller tells them apart
        // by count().
        if (count() >= maxLines) return false;
        const std::size_t piece = std::min<std::size_t>(length - start, kViewerLineLength);
        if (!addPiece(text + start, piece)) return false;
        start += piece;
    } while (start < length);
    return true;
}

void TextLines::clear() {
    list_.toFirst();
    for (int32_t i = 0; i < list_.count; ++i) {
        // The items are separate far blocks and are freed while the list can still reach them.
        platform::farFree(list_.cursorItem());
        list_.toNext();
    }
    list_.clearList();
    // The remembered node is gone with the list, and text() would otherwise start from it.
    lastNode_ = nullptr;
    lastIndex_ = -1;
}

const char* TextLines::text(int32_t index) const {
    if (index < 0 || index >= list_.count) return "";
    FarListNode* node = list_.first;
    int32_t at = 0;
    if (lastNode_ != nullptr && lastIndex_ <= index) {
        node = lastNode_;
        at = lastIndex_;
    }
    for (; at < index; ++at) node = node->next;
    lastNode_ = node;
    lastIndex_ = index;
    return static_cast<const char*>(node->item);
}

ReadLinesResult readTextLines(const char* fileName, int maxLines, TextLines& lines) {
    lines.clear();
    platform::DosFile file;
    if (!file.open(fileName, platform::DosFile::Mode::Read)) return ReadLinesResult::NotFound;
    // A line is read in pieces of at most 79 characters; a piece that does not end the line
    // is followed by the rest, and a line of exactly 79 characters leaves only its line end.
    char piece[kViewerLineLength + 1];
    std::string line;
    bool continued = false;
    // Reading stops without an error at maxLines; the rest of the file is not shown.
    while (lines.count() < maxLines && file.readLine(piece, sizeof piece)) {
        std::size_t length = std::strlen(piece);
        const bool ended = length > 0 && piece[length - 1] == '\n';
        if (ended) --length;
        if (length > 0 && piece[length - 1] == '\r') --length;
        // Only the line end of a line that exactly filled the previous piece. Storing it would add
        // a blank line; a truly blank line has continued false and is kept.
        if (ended && length == 0 && continued) {
            continued = false;
            continue;
        }
        piece[length] = '\0';
        // With room left in the list, a failure can only mean lack of memory, and the lines read
        // so far are dropped.
        if (!lines.addLine(piece, maxLines) && lines.count() < maxLines) {
            lines.clear();
            return ReadLinesResult::NoMemory;
        }
        continued = !ended;
    }
    return ReadLinesResult::Read;
}

// first counts from 0. Returns 1 when a line was chosen, the reverse of viewTextFile, where 0
// means chosen.
int runLineList(ListBox& list, int32_t first, Button* ok, Button* cancel, Button* help) {
    if (list.bar.maximum < 1 || first < 0) first = 0;
    list.select(first);
    const ListRun how{.ok = ok, .cancel = cancel, .help = help, .showHelp = viewerHelp};
    return list.run(how) == ListOutcome::Chosen ? 1 : 0;
}

int viewTextFile(const TextViewerSpec& spec, const char* fileName, char* lineText,
                 std::size_t lineTextSize, int16_t& lineNumber) {
    TextLines lines;
    switch (readTextLines(fileName, spec.maxLines, lines)) {
        case ReadLinesResult::NotFound: {
            const std::string text = std::string("<") + fileName + "> does not exist.";
            programHooks.showMessage(text.c_str());
            return 1;
        }
        case ReadLinesResult::NoMemory:
            programHooks.releaseMemory();
            programHooks.showMessage(kNotEnoughMemory);
            return 1;
        case ReadLinesResult::Read:
            break;
    }
    // Built before the buttons are saved below, so that the saved copies are finished ones.
    if (okButton.text.length() == 0) buildDialogButtons();
    const int x2 = spec.x + spec.width, y2 = spec.y + spec.height;
    // Declared before the scope and therefore destroyed after it: the outer dialog's buttons come
    // back once this window's scope has ended.
    KeepDialogButtons keep;
    DialogScope scope(
        {.x1 = spec.x, .y1 = spec.y, .x2 = x2, .y2 = y2, .helpContext = kViewerHelpContext});
    if (spec.needsSavedScreen && !scope.savedScreen()) {
        // Nothing has been drawn yet; the scope and the lines are given up before the message
        // needs the screen and memory.
        scope.closeUndrawn();
        lines.clear();
        programHooks.releaseMemory();
        programHooks.showMessage(kNotEnoughMemory);
        return 1;
    }
    DialogScope* outer = openViewer;
    openViewer = &scope;
    // When only browsing, the frame has OK but neither Cancel nor Help, which matches the null
    // buttons passed to runLineList.
    dialogFrame(spec.x, spec.y, x2, y2, spec.title, true, !spec.browseOnly, !spec.browseOnly);
    // The calling dialog may have switched its own OK key off.
    for (PushButton* button : {&okButton, &cancelButton, &helpButton}) {
        button->keyEnabled = 1;
        button->mouseEnabled = 1;
    }
    const int left = spec.x + 15, top = spec.y + 35;
    ListBox list({.bounds = {left, top, left + spec.areaWidth, top + spec.areaHeight},
                  .rows = spec.rows,
                  .background = spec.background,
                  .text = spec.text,
                  .highlight = spec.highlight,
                  .highlightText = spec.highlightText,
                  .scrollStep = spec.scrollStep,
                  .browse = spec.browseOnly},
                 lines);
    list.reset();
    list.draw(false);
    int result = 1;
    // An empty file skips the list, so the result stays 1 and the caller's line and text are left
    // alone.
    if (lines.count() > 0 &&
        runLineList(list, lineNumber - 1, &okButton, spec.browseOnly ? nullptr : &cancelButton,
                    spec.browseOnly ? nullptr : &helpButton) != 0) {
        // lineNumber counts from 1 and the selection from 0. It counts stored pieces, so a long
        // line that was split takes up several numbers.
        lineNumber = static_cast<int16_t>(list.selection() + 1);
        if (lineText != nullptr && lineTextSize > 0) {
            std::strncpy(lineText, lines.text(list.selection()), lineTextSize - 1);
            // strncpy writes no end mark when the line fills the buffer; a buffer of 2 gets one
            // character and the mark.
            lineText[lineTextSize - 1] = '\0';
        }
        result = 0;
    }
    // Put back before scope is destroyed, so that openViewer does not point at a dead object.
    openViewer = outer;
    return result;
}
