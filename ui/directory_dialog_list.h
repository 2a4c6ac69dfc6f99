// One list of the directory dialog (files or folders): its sunken box, its scroll bar, ten
// visible rows, the selection and the letter search.
#pragma once

#include <string>

#include "core/far_list.h"
#include "ui/directory_dialog.h"
#include "ui/panel.h"
#include "ui/scroll_bar.h"

class DirectoryList {
  public:
    DirectoryList(int left, int top, int right, int bottom, int infoLeft, int infoTop);
    ~DirectoryList();
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    // Replaces the entries by those of the current folder that match the pattern: normal
    // files, or enterable folders (without "."). Sorted by name in byte order.
    void fill(const char* pattern, bool folders);
    void clear();
    int32_t count() const { return entries_ != nullptr ? entries_->count : 0; }
    bool allocated() const { return entries_ != nullptr; }

    // Box, rows and scroll bar; the selection is highlighted only while the list runs.
    void draw(bool highlight);
    // Runs the list: 0 chosen (selected() holds the choice), 1 left, 3 Tab.
    int run();
    const FileEntry* selected() const { return entryAt(selection_); }
    int selection() const { return selection_; }
    // Moves the selection to the next entry after it starting with the character (wrapping).
    bool searchLetter(char letter);
    void select(int index);
    // Blanks the info line.
    void clearInfo() const;

    Panel box;
    ScrollBar bar;

  private:
    const FileEntry* entryAt(int index) const;
    void drawRows(bool highlight);
    void showInfo() const;
    int rowAt(int y) const;

    FarListOf<FileEntry>* entries_ = nullptr;
    int selection_ = 0;
    int top_ = 0;
    int infoX_, infoY_;
};
