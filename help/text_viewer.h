// The text viewer: a plain text file shown as a scrolling list of lines in a framed dialog.
// Browsing (the on-line help, the hot-key list) only reads and closes with OK; choosing (the
// instrument list, the MIDI track list) moves a highlight bar to a line and hands the line's
// number and text back on OK.
//
//   char text[80] = "";
//   int16_t line = 1;
//   TextViewerSpec list = kChoiceViewer;            // 275 x 200, ten rows, white on black
//   list.x = 303; list.y = 125;
//   list.maxLines = 128;
//   list.title = "General MIDI Instruments";
//   if (viewTextFile(list, "GENMIDI.TXT", text, sizeof text, line) == 0) use(line, text);
//
// Lines longer than 79 characters become several list lines of 79. The help context is 16
// while the viewer is open and goes back to the caller's when it closes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/far_list.h"
#include "ui/colours.h"
#include "ui/list_box.h"

class Button;

// The widest line the viewer shows; longer lines of the file are split.
constexpr int kViewerLineLength = 79;

struct TextViewerSpec {
    int x = 0, y = 0;  // the dialog's top left corner
    int maxLines = 1000;
    const char* title = "";
    bool browseOnly = true;
    // Without memory for the screen under the dialog: refuse (true) or repaint the main screen
    // when the dialog closes (false).
    bool needsSavedScreen = false;
    int width = 447, height = 250;          // the dialog
    int areaWidth = 400, areaHeight = 175;  // the text area
    int rows = 15;
    int scrollStep = 15;  // the scroll bar's page step
    int background = colour::kCyan;
    int text = colour::kBlack;
    int highlight = colour::kLightBlue;  // colour 13
    int highlightText = colour::kWhite;
};

// The on-line help and the hot-key list: 447 x 250 at (111, 50), black on cyan, browsing.
inline constexpr TextViewerSpec kHelpViewer{.x = 111, .y = 50};
// The instrument and track lists: 275 x 200, white on black, choosing.
inline constexpr TextViewerSpec kChoiceViewer{.maxLines = 128,
                                              .browseOnly = false,
                                              .width = 275,
                                              .height = 200,
                                              .areaWidth = 224,
                                              .areaHeight = 120,
                                              .rows = 10,
                                              .scrollStep = 10,
                                              .background = colour::kBlack,
                                              .text = colour::kWhite};

// The lines of a text file in far memory, each at most 79 characters.
class TextLines : public ListRows {
  public:
    TextLines() = default;
    ~TextLines() override { clear(); }
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    // Appends one line of the file, split into pieces of 79 characters (an empty line stays
    // one empty line); false when far memory ran out or the maximum is reached.
    bool addLine(const char* text, int maxLines);
    void clear();
    int32_t count() const override { return list_.count; }
    const char* text(int32_t index) const override;

  private:
    bool addPiece(const char* text, std::size_t length);
    FarListOf<char> list_;
    // The node text() found last: rows are asked for in order.
    mutable FarListNode* lastNode_ = nullptr;
    mutable int32_t lastIndex_ = -1;
};

enum class ReadLinesResult { Read, NotFound, NoMemory };
// Reads the file's lines (at most maxLines list lines) into lines.
ReadLinesResult readTextLines(const char* fileName, int maxLines, TextLines& lines);

// Shows the file; 0 when a line was chosen with OK (its number, from 1, in lineNumber and its
// text in lineText), 1 otherwise (closed, cancelled, or the file could not be shown, the reason
// told in a message box). lineNumber is also the line selected first.
int viewTextFile(const TextViewerSpec& spec, const char* fileName, char* lineText,
                 std::size_t lineTextSize, int16_t& lineNumber);

// The list part alone, for a caller with lines and buttons of its own: runs list (drawn by the
// caller) from the selection first, with the OK, Cancel and Help buttons where given (null:
// none). 1 when confirmed (OK, Enter, a double click), 0 when left (Cancel, Esc); the list holds
// the selection afterwards. Help shows the on-line help of the text viewer.
int runLineList(ListBox& list, int32_t first, Button* ok, Button* cancel, Button* help);
