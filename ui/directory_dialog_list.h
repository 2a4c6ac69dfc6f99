// One list of the directory dialog (files or folders): the entries of the current folder that
// match a pattern, shown in a ListBox of ten rows, with the chosen file's size, date and time
// on the info line.
#pragma once

#include <string>

#include "core/far_list.h"
#include "ui/directory_dialog.h"
#include "ui/list_box.h"
#include "ui/panel.h"
#include "ui/scroll_bar.h"

class DirectoryList : public ListRows {
  public:
    DirectoryList(int left, int top, int right, int bottom, int infoLeft, int infoTop);
    ~DirectoryList() override;
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    // Replaces the entries by those of the current folder that match the pattern: normal
    // files, or enterable folders (without "."). Sorted by name in byte order.
    void fill(const char* pattern, bool folders);
    void clear();
    int32_t count() const override { return entries_ != nullptr ? entries_->count : 0; }
    const char* text(int32_t index) const override;
    // Shows the selected entry on the info line.
    void selectionMoved(int32_t index) override;
    bool allocated() const { return entries_ != nullptr; }

    // Box, rows and scroll bar; the selection is highlighted only while the list runs.
    void draw(bool highlight) { list_.draw(highlight); }
    // Runs the list: 0 chosen (selected() holds the choice), 1 left, 3 Tab.
    int run();
    const FileEntry* selected() const { return entryAt(list_.selection()); }
    int selection() const { return list_.selection(); }
    bool searchLetter(char letter) { return list_.searchLetter(letter); }
    void select(int index) { list_.select(index); }
    // Blanks the info line.
    void clearInfo() const;

  private:
    const FileEntry* entryAt(int32_t index) const;

    FarListOf<FileEntry>* entries_ = nullptr;
    ListBox list_;
    int infoX_, infoY_;
};
