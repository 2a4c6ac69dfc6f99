/*
 * Gathers the directory entries behind one list and serves them as rows to its own ListBox. fill()
 * collects matching entries in a vector, sorts them and hands them to the far list, which holds
 * them until clear() frees them. Rows and the info line both find their entry by index through
 * entryAt(). If the far list could not be allocated, entries_ stays null and the methods behave as
 * for an empty list.
 */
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
// The last info field starts at 260 and its 5 characters of 8 pixels end at 300; 38 blanks cover
// 304 pixels.
constexpr int kInfoBlanks = 38;

// Whether the folder of the current directory can be entered (and left again).
bool canEnter(const char* name) {
    char here[80];
    if (!platform::dosGetCurrentDir(0, here, sizeof here)) return false;
    if (!platform::dosChangeDir(name)) return false;
    // The leading backslash makes the way back start at the root; without it the path would be
    // looked up below the folder just entered.
    const std::string back = std::string("\\") + here;
    platform::dosChangeDir(back.c_str());
    return true;
}

}  // namespace

DirectoryList::DirectoryList(int left, int top, int right, int bottom, int infoLeft, int infoTop)
    : entries_(farNew<FarListOf<FileEntry>>()),
      list_({.bounds = {left, top, right, bottom}, .rows = kVisibleRows}, *this),
      infoX_(infoLeft),
      infoY_(infoTop) {}

DirectoryList::~DirectoryList() {
    clear();
    farDelete(entries_);
}

void DirectoryList::clear() {
    if (entries_ == nullptr) return;
    // The entries have to be freed while the list still links to them, so clearList() comes
    // second.
    entries_->forEach([](FileEntry* entry) { farDelete(entry); });
    entries_->clearList();
    list_.reset();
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
        // DOS also returns normal files when asked for attribute 0x10, so a folder search must
        // drop them here.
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
        // A result of 0 means the entry was not taken in. With 5 found and a failure at index 3,
        // entries 3 and 4 are freed here and 0 to 2 stay listed.
        if (entries_->insertAfterCursor(found[i]) == 0) {
            for (std::size_t j = i; j < found.size(); ++j) farDelete(found[j]);
            break;
        }
    }
    entries_->toFirst();
    list_.reset();
}

// Walks the links from the first node; the range check keeps the walk from running off the end.
// The pointer holds until the next clear() or fill().
const FileEntry* DirectoryList::entryAt(int32_t index) const {
    if (entries_ == nullptr || index < 0 || index >= entries_->count) return nullptr;
    FarListNode* node = entries_->first;
    for (int i = 0; i < index; ++i) node = node->next;
    return static_cast<const FileEntry*>(node->item);
}

const char* DirectoryList::text(int32_t index) const {
    const FileEntry* entry = entryAt(index);
    return entry != nullptr ? entry->name.text() : "";
}

void DirectoryList::clearInfo() const {
    const std::string blanks(kInfoBlanks, ' ');
    drawText(infoX_, infoY_, blanks.c_str(), 0, 7, false);
}

void DirectoryList::selectionMoved(int32_t index) {
    clearInfo();
    const FileEntry* entry = entryAt(index);
    if (entry == nullptr) return;
    char text[32];
    drawText(infoX_, infoY_, entry->name.text(), 0, 7, false);
    std::snprintf(text, sizeof text, "%7ld", static_cast<long>(entry->size));
    drawText(infoX_ + 100, infoY_, text, 0, 7, false);
    // A DOS date packs the day in bits 0 to 4, the month in 5 to 8 and the years since 1980 above:
    // 7793 is day 17, month 3, year 15.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", (entry->date >> 5) & 15, entry->date & 31,
                  (entry->date >> 9) + 1980);
    drawText(infoX_ + 170, infoY_, text, 0, 7, false);
    // Hours sit from bit 11, minutes in bits 5 to 10: 28064 gives 13:45. The low five bits, the
    // seconds, are not shown.
    std::snprintf(text, sizeof text, "%02d:%02d", entry->time >> 11, (entry->time >> 5) & 63);
    drawText(infoX_ + 260, infoY_, text, 0, 7, false);
}

int DirectoryList::run() {
    switch (list_.run(
        {.ok = &okButton, .letterSearch = true, .tabLeaves = true, .pressOutsideLeaves = true})) {
        case ListOutcome::Chosen:
            return 0;
        case ListOutcome::Tab:
            return 3;
        default:
            return 1;
    }
}
