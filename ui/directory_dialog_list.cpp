#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/surface.h"
#include "ui/dialog.h"
#include "ui/directory_dialog_list.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kVisibleRows = 10;
constexpr int kRowHeight = 11;  // text height + 3
constexpr int kInfoBlanks = 38;

bool isLetterOrDigit(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z');
}

// Whether the folder of the current directory can be entered (and left again).
bool canEnter(const char* name) {
    char here[80];
    if (!platform::dosGetCurrentDir(0, here, sizeof here)) return false;
    if (!platform::dosChangeDir(name)) return false;
    const std::string back = std::string("\\") + here;
    platform::dosChangeDir(back.c_str());
    return true;
}

}  // namespace

DirectoryList::DirectoryList(int left, int top, int right, int bottom, int infoLeft, int infoTop)
    : box(left, top, right, bottom, "", 7, 0, 1),
      bar({.bounds = {right + 1, top, right + 17, bottom}, .page = kVisibleRows}),
      infoX_(infoLeft),
      infoY_(infoTop) {
    box.pressed = 1;
    entries_ = farNew<FarListOf<FileEntry>>();
}

DirectoryList::~DirectoryList() {
    clear();
    farDelete(entries_);
}

void DirectoryList::clear() {
    if (entries_ == nullptr) return;
    entries_->forEach([](FileEntry* entry) { farDelete(entry); });
    entries_->clearList();
    selection_ = 0;
    top_ = 0;
}

void DirectoryList::fill(const char* pattern, bool folders) {
    clear();
    if (entries_ == nullptr) return;
    std::vector<FileEntry*> found;
    platform::FindData data;
    const int attrib = folders ? 0x10 : 0x00;
    for (bool ok = platform::dosFindFirst(pattern, attrib, data); ok;
         ok = platform::dosFindNext(data)) {
        const bool isFolder = (data.attrib & 0x10) != 0;
        if (isFolder != folders) continue;
        if (folders && (std::strcmp(data.name, ".") == 0 || !canEnter(data.name))) continue;
        FileEntry* entry = farNew<FileEntry>();
        if (entry == nullptr) break;
        entry->name = data.name;
        entry->size = static_cast<int32_t>(data.size);
        entry->date = data.date;
        entry->time = data.time;
        found.push_back(entry);
    }
    platform::dosFindClose(data);
    std::sort(found.begin(), found.end(), [](const FileEntry* a, const FileEntry* b) {
        return std::strcmp(a->name.text(), b->name.text()) < 0;
    });
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (entries_->insertAfterCursor(found[i]) == 0) {
            for (std::size_t j = i; j < found.size(); ++j) farDelete(found[j]);
            break;
        }
    }
    entries_->toFirst();
    bar.minimum = 1;
    // The bar counts in 16 bits; a larger folder still lists, the bar stops at its end.
    bar.maximum = static_cast<int16_t>(std::clamp<int32_t>(count(), 1, INT16_MAX));
    bar.current = 1;
    bar.layout();
}

const FileEntry* DirectoryList::entryAt(int index) const {
    if (entries_ == nullptr || index < 0 || index >= entries_->count) return nullptr;
    FarListNode* node = entries_->first;
    for (int i = 0; i < index; ++i) node = node->next;
    return static_cast<const FileEntry*>(node->item);
}

void DirectoryList::drawRows(bool highlight) {
    const int left = box.x1 + 10, top = box.y1 + 5, right = box.x2 - 10, bottom = box.y2 - 5;
    // The page copy moves whole bytes: bring page 1 up to date under the byte that holds the
    // right edge, draw there, and copy back in one piece.
    const int copyRight = (right / 8 + 1) * 8;
    copyPageRect(left, top, copyRight, bottom, PageCopy::ToPage1, true);
    platform::setActivePage(1);
    platform::setFillStyle(platform::SOLID_FILL, 0);
    platform::bar(left, top, right, bottom);
    for (int k = 0; k < kVisibleRows; ++k) {
        const FileEntry* entry = entryAt(top_ + k);
        if (entry == nullptr) break;
        const int rowY = box.y1 + kRowHeight * k;
        const bool chosen = highlight && top_ + k == selection_;
        if (chosen) {
            platform::setFillStyle(platform::SOLID_FILL, 13);
            platform::bar(left, rowY + 6, right, std::min(rowY + 17, bottom));
        }
        drawText(box.x1 + 20, rowY + 8, entry->name.text(), 15, chosen ? 13 : 0, false);
    }
    platform::setActivePage(0);
    copyPageRect(left, top, copyRight, bottom, PageCopy::ToPage0, true);
}

void DirectoryList::draw(bool highlight) {
    box.draw();
    drawRows(highlight);
    bar.draw();
}

void DirectoryList::clearInfo() const {
    const std::string blanks(kInfoBlanks, ' ');
    drawText(infoX_, infoY_, blanks.c_str(), 0, 7, false);
}

void DirectoryList::showInfo() const {
    clearInfo();
    const FileEntry* entry = selected();
    if (entry == nullptr) return;
    char text[32];
    drawText(infoX_, infoY_, entry->name.text(), 0, 7, false);
    std::snprintf(text, sizeof text, "%7ld", static_cast<long>(entry->size));
    drawText(infoX_ + 100, infoY_, text, 0, 7, false);
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", (entry->date >> 5) & 15, entry->date & 31,
                  (entry->date >> 9) + 1980);
    drawText(infoX_ + 170, infoY_, text, 0, 7, false);
    std::snprintf(text, sizeof text, "%02d:%02d", entry->time >> 11, (entry->time >> 5) & 63);
    drawText(infoX_ + 260, infoY_, text, 0, 7, false);
}

void DirectoryList::select(int index) {
    if (count() == 0) return;
    index = std::clamp(index, 0, static_cast<int>(count()) - 1);
    selection_ = index;
    if (selection_ < top_) top_ = selection_;
    if (selection_ >= top_ + kVisibleRows) top_ = selection_ - kVisibleRows + 1;
    drawRows(true);
    bar.current = static_cast<int16_t>(std::min<int>(selection_ + 1, bar.maximum));
    bar.placeThumb();
    showInfo();
}

bool DirectoryList::searchLetter(char letter) {
    const int n = static_cast<int>(count());
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (int step = 1; step <= n; ++step) {
        const int index = (selection_ + step) % n;
        const char first = entryAt(index)->name.text()[0];
        if (std::toupper(static_cast<unsigned char>(first)) == wanted) {
            select(index);
            return true;
        }
    }
    return false;
}

int DirectoryList::rowAt(int y) const {
    const int row = (y - (box.y1 + 6)) / kRowHeight;
    return std::min(top_ + row, static_cast<int>(count()) - 1);
}

int DirectoryList::run() {
    if (count() == 0) return 1;
    select(selection_);
    const int rowsTop = box.y1 + 6;
    const int rowsBottom = rowsTop + kRowHeight * kVisibleRows - 1;
    const int rowsLeft = box.x1 + 10, rowsRight = box.x2 - 10;
    for (;;) {
        waitEvent();
        if (dispatch(okButton) != 0) return 0;
        if (inputEvent.source == kEventKeyboard) {
            if (inputEvent.kind == kKeyCharacter) {
                if (inputEvent.code == kKeyEscape) return 1;
                if (inputEvent.code == kKeyTab) return 3;
                if (isLetterOrDigit(inputEvent.code)) {
                    searchLetter(static_cast<char>(inputEvent.code));
                    continue;
                }
            }
            if (bar.handleKey() != 0) select(bar.current - 1);
            continue;
        }
        const bool inRowsColumn = mouseX >= rowsLeft && mouseX <= rowsRight;
        const bool inRows = inRowsColumn && mouseY >= rowsTop && mouseY <= rowsBottom;
        if (inRows && (mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
                       mouseEvent == kMouseLeftHeld)) {
            select(rowAt(mouseY));
            if (mouseEvent == kMouseLeftDouble) {
                flashButton(okButton);
                return 0;
            }
            continue;
        }
        if (mouseEvent == kMouseLeftHeld && inRowsColumn && !ScrollBar::dragging()) {
            select(selection_ + (mouseY < rowsTop ? -1 : 1));
            continue;
        }
        if (bar.handleMouse() != 0) {
            // While the thumb is dragged the value stays until the release.
            if (!ScrollBar::dragging()) select(bar.current - 1);
            continue;
        }
        const bool press = mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
                           mouseEvent == kMouseRightPress || mouseEvent == kMouseRightDouble;
        const bool inColumn =
            mouseX >= box.x1 && mouseX <= bar.x2 && mouseY >= box.y1 && mouseY <= box.y2;
        if (press && !inColumn) return 1;
    }
}
