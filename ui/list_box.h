// A list of text rows in a sunken box with a vertical scroll bar at its right: a window of
// visible rows over the entries, a highlight bar on the selection, the letter search, and the
// mouse (a press or drag selects the row under the pointer, a drag beyond the rows moves the
// selection one row per report, a double click chooses). The directory dialog's two lists run
// on it; the text viewer, the instrument and MIDI track lists and the statistics list are
// meant to.
//
// The entries stay with the caller, behind ListRows:
//
//   class Lines : public ListRows {
//       int32_t count() const override { return n; }
//       const char* text(int32_t index) const override { return lines[index]; }
//   } lines;
//   ListBox list({.bounds = {126, 85, 526, 260}, .rows = 15, .background = colour::kCyan,
//                 .text = colour::kBlack, .browse = true}, lines);
//   list.draw(false);
//   list.reset();                        // after the entries changed: bar range, top row
//   ListRun how{.ok = &okButton, .cancel = &cancelButton};
//   if (list.run(how) == ListOutcome::Chosen) use(list.selection());
#pragma once

#include <cstdint>

#include "ui/colours.h"
#include "ui/panel.h"
#include "ui/scroll_bar.h"

class Button;

// The entries a ListBox shows.
class ListRows {
  public:
    virtual ~ListRows() = default;
    virtual int32_t count() const = 0;
    // The row text of an entry (0 .. count - 1).
    virtual const char* text(int32_t index) const = 0;
    // Told whenever the selection moved (the directory dialog shows the file's details).
    virtual void selectionMoved(int32_t /*index*/) {}
};

struct ListLook {
    Bounds bounds{};  // the sunken box; the scroll bar takes the 17 pixels right of it
    int rows = 10;    // visible rows, each text height + 3 = 11 pixels high
    int background = colour::kBlack;
    int text = colour::kWhite;
    int highlight = colour::kLightBlue;
    int highlightText = colour::kWhite;
    int scrollStep = 0;  // the scroll bar's page step; 0 for the number of rows
    // Browsing: no highlight, and the scroll bar's steps move the window a row at once.
    bool browse = false;
};

enum class ListOutcome {
    Chosen,  // OK, its hot key Enter, or a double click: selection() is the choice
    Left,    // Escape, Cancel, or a press outside the list where that leaves
    Tab,     // Tab, where the caller moves the focus on
};

// What a run answers besides the rows and the scroll bar. Buttons left null are not offered.
struct ListRun {
    Button* ok = nullptr;      // chooses; shown pressed for a moment on a double click
    Button* cancel = nullptr;  // leaves
    Button* help = nullptr;
    void (*showHelp)() = nullptr;     // run when help fires
    bool letterSearch = false;        // a letter or digit goes to the next entry starting with it
    bool tabLeaves = false;           // Tab ends the run with ListOutcome::Tab
    bool pressOutsideLeaves = false;  // a press beside the box and its bar ends the run
};

class ListBox {
  public:
    ListBox(const ListLook& look, ListRows& rows);
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    // After the entries changed: the first entry selected and at the top, the bar's range.
    void reset();
    // Box, rows and scroll bar; the selection is highlighted when asked (and not browsing).
    void draw(bool highlight);
    // Moves the selection (clamped to the entries), scrolls it into view, redraws the rows with
    // it highlighted and follows with the scroll bar.
    void select(int32_t index);
    // The next entry after the selection, wrapping, whose text starts with the character
    // (letters without case); false when none does.
    bool searchLetter(char letter);
    // Waits for events until the list is chosen from or left; an empty list is left at once.
    ListOutcome run(const ListRun& how);

    int32_t selection() const { return selection_; }
    int32_t top() const { return top_; }
    int rows() const { return look_.rows; }

    Panel box;
    ScrollBar bar;

  private:
    int rowTop(int k) const { return box.y1 + kRowHeight * k; }
    int32_t rowAt(int y) const;
    void drawRows(bool highlight);
    // Browse mode: the window one row up or down, the selection just outside it.
    void scrollBy(int delta);
    // The selection after the scroll bar took an event.
    void followBar();
    bool inRows(int x, int y) const;

    static constexpr int kRowHeight = 11;
    ListLook look_;
    ListRows& entries_;
    int32_t selection_ = 0;
    int32_t top_ = 0;
};
