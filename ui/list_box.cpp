/*
 * Runs a scrolling list of text rows as a modal loop over entries the caller owns. Events go to
 * the optional buttons first, then keys go to the letter search or the bar, and mouse events to
 * the rows or the bar. Moves end in select or scrollBy, which set selection_ and top_, redraw the
 * rows, place the thumb and report through selectionMoved. The bar counts from 1, so entry 0 is
 * its value 1. Call reset after the entries change, since the bar's range is set only there.
 */
#include "ui/list_box.h"

#include <algorithm>
#include <cctype>

#include "platform/surface.h"
#include "ui/button.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

bool isLetterOrDigit(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z');
}

bool isPress() {
    return mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
           mouseEvent == kMouseRightPress || mouseEvent == kMouseRightDouble;
}

}  // namespace

// Keeps a copy of the look but only a reference to the rows, so the rows object must outlive the
// list.
ListBox::ListBox(const ListLook& look, ListRows& rows)
    : box(look.bounds.x1, look.bounds.y1, look.bounds.x2, look.bounds.y2, "", colour::kLightGrey,
          colour::kBlack, 1),
      bar({.bounds = {look.bounds.x2 + 1, look.bounds.y1, look.bounds.x2 + 17, look.bounds.y2},
           .page = look.scrollStep > 0 ? look.scrollStep : look.rows}),
      look_(look),
      entries_(rows) {
    box.pressed = 1;
}

void ListBox::reset() {
    selection_ = 0;
    top_ = 0;
    bar.minimum = 1;
    // The bar counts in 16 bits; a longer list still shows, the bar stops at its end.
    bar.maximum = static_cast<int16_t>(std::clamp<int32_t>(entries_.count(), 1, INT16_MAX));
    bar.current = 1;
    bar.layout();
}

void ListBox::drawRows(bool highlight) {
    const int left = box.x1 + 10, top = box.y1 + 5, right = box.x2 - 10, bottom = box.y2 - 5;
    // The page copy moves whole bytes: bring page 1 up to date under the byte that holds the
    // right edge, draw there, and copy back in one piece.
    const int copyRight = (right / 8 + 1) * 8;
    copyPageRect(left, top, copyRight, bottom, PageCopy::ToPage1, true);
    platform::setActivePage(1);
    platform::setFillStyle(platform::SOLID_FILL, look_.background);
    platform::bar(left, top, right, bottom);
    const int32_t count = entries_.count();
    for (int k = 0; k < look_.rows && top_ + k < count; ++k) {
        const int rowY = rowTop(k);
        const bool chosen = highlight && !look_.browse && top_ + k == selection_;
        if (chosen) {
            platform::setFillStyle(platform::SOLID_FILL, look_.highlight);
            // With y1 145, y2 265 and 10 rows, the last row starts at 244 and its bar would reach
            // 261; the min stops it at 260, the bottom of the area copied back.
            platform::bar(left, rowY + 6, right, std::min(rowY + 17, bottom));
        }
        drawText(box.x1 + 20, rowY + 8, entries_.text(top_ + k),
                 chosen ? look_.highlightText : look_.text,
                 chosen ? look_.highlight : look_.background, false);
    }
    platform::setActivePage(0);
    copyPageRect(left, top, copyRight, bottom, PageCopy::ToPage0, true);
}

void ListBox::draw(bool highlight) {
    box.draw();
    drawRows(highlight);
    bar.draw();
}

void ListBox::select(int32_t index) {
    const int32_t count = entries_.count();
    // An empty list would give std::clamp an upper bound of -1 below its lower bound 0, which is
    // undefined.
    if (count == 0) return;
    selection_ = std::clamp<int32_t>(index, 0, count - 1);
    if (selection_ < top_) top_ = selection_;
    // With 10 rows and top 0, selecting entry 12 gives top 3, which puts the entry on the last
    // visible row.
    if (selection_ >= top_ + look_.rows) top_ = selection_ - look_.rows + 1;
    drawRows(true);
    bar.current = static_cast<int16_t>(std::min<int32_t>(selection_ + 1, bar.maximum));
    bar.placeThumb();
    entries_.selectionMoved(selection_);
}

void ListBox::scrollBy(int delta) {
    const int32_t count = entries_.count();
    const int32_t lastTop = std::max<int32_t>(0, count - look_.rows);
    top_ = std::clamp<int32_t>(top_ + delta, 0, lastTop);
    // With 30 entries and 10 rows, a step down to top 2 selects entry 12, the first below the
    // window; a step back to top 1 selects entry 0. At the lower end, top 20 selects 29, which is
    // still inside the window.
    selection_ = delta < 0 ? std::max<int32_t>(top_ - 1, 0)
                           : std::min<int32_t>(top_ + look_.rows, count - 1);
    drawRows(false);
    bar.current = static_cast<int16_t>(std::min<int32_t>(selection_ + 1, bar.maximum));
    bar.placeThumb();
    entries_.selectionMoved(selection_);
}

void ListBox::followBar() {
    if (look_.browse && bar.steppedBack != 0) {
        scrollBy(-1);
    } else if (look_.browse && bar.steppedForward != 0) {
        scrollBy(1);
    } else {
        select(bar.current - 1);
    }
}

// Steps run from 1 to n, so the current entry is tried last and a lone match selects itself again.
// From index 3 in ALPHA, beta, ANT, bee, CAT, the letter b tries 4, 0 and then 1, beta.
bool ListBox::searchLetter(char letter) {
    const int32_t n = entries_.count();
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (int32_t step = 1; step <= n; ++step) {
        const int32_t index = (selection_ + step) % n;
        const char first = entries_.text(index)[0];
        if (std::toupper(static_cast<unsigned char>(first)) == wanted) {
            select(index);
            return true;
        }
    }
    return false;
}

int32_t ListBox::rowAt(int y) const {
    // With y1 145, y 188 gives (188 - 151) / 11 = row 3. The caller checks inRows first; the min
    // turns a click under the last entry of a short list into that entry.
    const int row = (y - (box.y1 + 6)) / kRowHeight;
    return std::min<int32_t>(top_ + row, entries_.count() - 1);
}

bool ListBox::inRows(int x, int y) const {
    const int rowsTop = box.y1 + 6;
    return x >= box.x1 + 10 && x <= box.x2 - 10 && y >= rowsTop &&
           y <= rowsTop + kRowHeight * look_.rows - 1;
}

ListOutcome ListBox::run(const ListRun& how) {
    if (entries_.count() == 0) return ListOutcome::Left;
    // A browsed window stays where it was left; a selection is brought into view.
    if (look_.browse)
        drawRows(false);
    else
        select(selection_);
    const int rowsTop = box.y1 + 6;
    for (;;) {
        waitEvent();
        if (how.ok != nullptr && dispatch(*how.ok) != 0) return ListOutcome::Chosen;
        if (how.cancel != nullptr && dispatch(*how.cancel) != 0) return ListOutcome::Left;
        if (how.help != nullptr && dispatch(*how.help) != 0) {
            if (how.showHelp != nullptr) how.showHelp();
            continue;
        }
        if (isKeyEvent()) {
            if (isKeyEvent(kKeyCharacter, kKeyEscape)) return ListOutcome::Left;
            if (how.tabLeaves && isKeyEvent(kKeyCharacter, kKeyTab)) return ListOutcome::Tab;
            if (how.letterSearch && isKeyEvent(kKeyCharacter) && isLetterOrDigit(inputEvent.code)) {
                searchLetter(static_cast<char>(inputEvent.code));
                continue;
            }
            if (bar.handleKey() != 0) followBar();
            continue;
        }
        const bool inRowsColumn = mouseX >= box.x1 + 10 && mouseX <= box.x2 - 10;
        if (inRows(mouseX, mouseY) &&
            (mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
             mouseEvent == kMouseLeftHeld)) {
            select(rowAt(mouseY));
            if (mouseEvent == kMouseLeftDouble) {
                if (how.ok != nullptr) flashButton(*how.ok);
                return ListOutcome::Chosen;
            }
            continue;
        }
        // Positions inside the rows were handled above, so the pointer is over or under them here.
        // The dragging test keeps a thumb drag that strays into this column from stepping the
        // selection.
        if (mouseEvent == kMouseLeftHeld && inRowsColumn && !ScrollBar::dragging()) {
            select(selection_ + (mouseY < rowsTop ? -1 : 1));
            continue;
        }
        if (bar.handleMouse() != 0) {
            // While the thumb is dragged the value stays until the release.
            if (!ScrollBar::dragging()) followBar();
            continue;
        }
        const bool inColumn =
            mouseX >= box.x1 && mouseX <= bar.x2 && mouseY >= box.y1 && mouseY <= box.y2;
        if (how.pressOutsideLeaves && isPress() && !inColumn) return ListOutcome::Left;
    }
}
