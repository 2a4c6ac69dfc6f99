/*
 * Runs the dialogs that ask which measures to edit, and carries out the answer. measureEditDialog
 * only collects a choice; measureEditCommand turns its measure numbers into indexes from 0, runs
 * the operation, moves the view and marks the song modified. Shift and Quantize go out through
 * measureEditHooks. The two markers are shared state: the marker command sets them, the Range
 * button reads them, and a reset puts both at 1.
 */
#include "edit/measure_edit_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/hooks.h"
#include "edit/choice_group.h"
#include "edit/measure_edit.h"
#include "platform/surface.h"
#include "song/song.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "views/score_view.h"
#include "views/top_line.h"

int16_t markerM1 = 1, markerM2 = 1;
MeasureEditHooks measureEditHooks;

namespace {

constexpr int kOperationCount = 7;

// Builds a number field 22 pixels high whose label's first letter is underlined. Three digits are
// enough for the largest limit used here, 999.
SpinField numberField(int x1, int y1, int x2, const char* label, int key, int value, int low,
                      int high) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    return SpinField({.bounds = {x1, y1, x2, y1 + 22},
                      .label = label,
                      .key = key,
                      .underline = 0,
                      .value = text,
                      .maxLength = 3},
                     low, high);
}

// The old text's length must be read before setNumber replaces the text, so that drawing can cover
// digits left over, as when 120 becomes 1.
void setField(SpinField& field, int value) {
    const int old = static_cast<int>(field.value.length());
    field.setNumber(value);
    field.drawValueOver(old);
}

// The song counts measures from 0, the dialogs from 1; a measure that is not found gives 1.
int currentNumber(Song& song) {
    const int32_t index = song.measureIndex(song.currentMeasure());
    return index >= 0 ? index + 1 : 1;
}

void showMarkers() {
    if (measureEditHooks.showMarkers != nullptr) measureEditHooks.showMarkers();
}

}  // namespace

// Works in a loop that offers each event to one control after another until one takes it. Only OK
// and Cancel leave the loop. OK without a chosen operation returns kMeasureNone, which the command
// treats like Cancel.
int measureEditDialog(MeasureEditChoice& choice, int current, int last) {
    constexpr int kLeft = 140, kTop = 60, kRight = kLeft + 370, kBottom = kTop + 215;
    // Operations 1..7: the column (Cut, Copy, Shift, Quantize) and the row below the line
    // (Paste, Merge, Insert).
    struct Item {
        // The bounds are screen coordinates, not offsets from the frame: moving the dialog means
        // changing these, the fields and the dividing line as well. underline is the position in
        // the caption, from 0, of the letter that serves as key.
        const char* caption;
        int key, underline, operation;
        Bounds bounds;
    };
    static const Item kItems[kOperationCount] = {
        {"Cut", 'U', 1, kMeasureCut, {152, 95, 222, 115}},
        {"Copy", 'O', 1, kMeasureCopy, {152, 118, 222, 138}},
        {"Shift", 'S', 0, kMeasureShift, {152, 141, 222, 161}},
        {"Quantize", 'Q', 0, kMeasureQuantize, {152, 164, 222, 184}},
        {"Paste", 'P', 0, kMeasurePaste, {152, 200, 212, 220}},
        {"Merge", 'M', 0, kMeasureMerge, {216, 200, 276, 220}},
        {"Insert", 'I', 0, kMeasureInsert, {280, 200, 340, 220}},
    };
    ToggleButton items[kOperationCount];
    for (int i = 0; i < kOperationCount; ++i)
        items[i] = ToggleButton({.bounds = kItems[i].bounds,
                                 .caption = kItems[i].caption,
                                 .key = kItems[i].key,
                                 .underline = kItems[i].underline,
                                 .pressedFace = colour::kWhite,
                                 .pressedText = colour::kBlack});
    // The order matters: the index of the chosen text is used directly as the clef value, with
    // Both at kBothClefs, which is 2.
    static const char* const kClefTexts[3] = {"Treble", "Bass", "Both"};
    ChoiceGroup clef({.left = 240,
                      .top = 95,
                      .title = "Clef",
                      .key = 'C',
                      .captions = kClefTexts,
                      .rows = 1,
                      .cols = 3,
                      .cellWidth = 60,
                      .cellHeight = 18,
                      .choice = kBothClefs});
    // From and To accept 0 to 999 whatever the song's length; the values are brought into the
    // song's range on OK.
    SpinField from = numberField(240, 134, 380, "From Meas", 'F', current, 0, 999);
    SpinField to = numberField(240, 160, 380, "To   Meas", 'T', current, 0, 999);
    SpinField repeat = numberField(352, 199, 470, "Repeat", 'R', 1, 1, 999);
    PushButton range(
        {.bounds = {430, 134, 490, 154}, .caption = "Range", .key = 'N', .underline = 2});
    PushButton all({.bounds = {430, 160, 490, 180}, .caption = "All", .key = 'A', .underline = 0});

    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 4});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Measure Editing", true, true, true);
    for (ToggleButton& item : items) item.draw();
    clef.draw();
    from.draw();
    to.draw();
    range.draw();
    all.draw();
    // A dark line with a white one right below it sets Paste, Merge and Insert, with their repeat
    // count, apart from the operations above.
    platform::setColour(colour::kDarkGrey);
    platform::line(150, 191, 500, 191);
    platform::setColour(colour::kWhite);
    platform::line(150, 192, 500, 192);
    repeat.draw();

    int operation = kMeasureNone;
    // Makes the buttons exclusive: the chosen one goes down and the others come up. Only buttons
    // whose state changes are redrawn, and the chosen one even if it was down already, so choosing
    // it twice keeps it chosen.
    auto choose = [&](int index) {
        operation = kItems[index].operation;
        for (int i = 0; i < kOperationCount; ++i) {
            const int16_t down = i == index ? 1 : 0;
            if (items[i].pressed != down || i == index) {
                items[i].pressed = down;
                items[i].draw();
            }
        }
    };
    for (;;) {
        waitEvent();
        bool taken = false;
        for (int i = 0; i < kOperationCount && !taken; ++i)
            if (dispatch(items[i]) != 0) {
                choose(i);
                taken = true;
            }
        if (taken || clef.dispatchEvent()) continue;
        if (dispatch(from) != 0 || dispatch(to) != 0 || dispatch(repeat) != 0) continue;
        // The markers go in as they are, even if they lie beyond the song's end; OK clamps them.
        if (dispatch(range) != 0) {
            setField(from, markerM1);
            setField(to, markerM2);
            continue;
        }
        if (dispatch(all) != 0) {
            setField(from, 1);
            setField(to, last);
            continue;
        }
        if (dispatch(okButton) != 0) {
            const int first = static_cast<int>(from.number());
            const int end = static_cast<int>(to.number());
            // A negative choice means that no clef is marked, and counts as both.
            const int chosenClef = clef.choice() >= 0 ? clef.choice() : kBothClefs;
            // The order is tested on the numbers as typed, before clamping: in a song of 40
            // measures, 60 to 50 is refused although both would become 40.
            if (end < first) {
                showMessage("Measure from-to range in wrong order. Please correct.");
                continue;
            }
            if (operation == kMeasureShift && chosenClef == kBothClefs) {
                showMessage("Choose Treble or Bass clef for shift function.");
                continue;
            }
            choice.operation = operation;
            choice.clef = chosenClef;
            // With 40 measures, an entry of 0 to 999 becomes 1 to 40.
            choice.from = std::clamp(first, 1, last);
            choice.to = std::clamp(end, 1, last);
            choice.repeat = std::clamp(static_cast<int>(repeat.number()), 1, 999);
            return operation;
        }
        if (dispatch(cancelButton) != 0) {
            choice.operation = kMeasureNone;
            return kMeasureNone;
        }
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

// The field starts at the given number, and OK clamps what was typed to 1..last. The two labels
// are padded to the same length, so the number stands in the same place in both dialogs.
int measureMarkerDialog(int which, int start, int last) {
    constexpr int kLeft = 200, kTop = 120, kRight = kLeft + 230, kBottom = kTop + 110;
    SpinField field = which == 0
                          ? numberField(216, 160, 410, "From Measure: ", 'F', start, 1, last)
                          : numberField(216, 160, 410, "To Measure:   ", 'T', start, 1, last);
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 7});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Measure Marker", true, true, true);
    field.draw();
    for (;;) {
        waitEvent();
        if (dispatch(field) != 0) continue;
        if (dispatch(okButton) != 0) return std::clamp(static_cast<int>(field.number()), 1, last);
        if (dispatch(cancelButton) != 0) return start;
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

// The redraw must follow the assignment, as the hook takes no values and has to find the new ones
// in the markers.
void resetMeasureMarkers() {
    markerM1 = markerM2 = 1;
    showMarkers();
}

// Needs a song with a current measure and does nothing otherwise. Besides setting the marker it
// moves the view to the chosen measure, whose number from 1 becomes an index from 0.
void measureMarkerCommand(int which) {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    const int last = static_cast<int>(theSong->measureCount());
    const int number = measureMarkerDialog(which, currentNumber(*theSong), last);
    (which == 0 ? markerM1 : markerM2) = static_cast<int16_t>(number);
    showMarkers();
    gotoMeasure(number - 1);
}

// Cases that return have nothing to mark as modified: a cancelled question, Copy, Insert at the
// measure limit, or a hook that is not set or gives a nonzero result. The cases that break share
// the memory message, the memory display and the modified mark at the end.
void measureEditCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Song& song = *theSong;
    MeasureEditChoice choice;
    const int last = static_cast<int>(song.measureCount());
    if (measureEditDialog(choice, currentNumber(song), last) == kMeasureNone) return;
    const int first = choice.from - 1, end = choice.to - 1;
    // Taken before the operation runs, because the operations move the song's cursor.
    const int startIndex = currentNumber(song) - 1;
    int failed = 0;
    switch (choice.operation) {
        case kMeasureCut: {
            // Indexed by the clef choice: a single clef is only cleared, while both clefs remove
            // the measures themselves, and the question says which.
            static const char* const kHeads[3] = {"Clear Treble clef of ", "Clear Bass clef of ",
                                                  "Cut "};
            char text[80];
            if (first == end)
                std::snprintf(text, sizeof text, "%smeasure %d ?", kHeads[choice.clef],
                              choice.from);
            else
                std::snprintf(text, sizeof text, "%smeasures %d to %d ?", kHeads[choice.clef],
                              choice.from, choice.to);
            if (askOkCancel(text) != 0) return;
            failed = cutMeasures(song, first, end, choice.clef);
            // After whole measures 3 to 5 are cut, first is 2 and the view goes to the place where
            // they stood. When one clef was cleared the measures are still there, so the view
            // returns to where it was.
            gotoMeasure(choice.clef == kBothClefs ? first : startIndex);
            break;
        }
        case kMeasureCopy:
            if (copyMeasures(song, first, end, choice.clef) != 0) showMessage(kNotEnoughMemory);
            showMemory(true);
            // The song itself did not change, so it is not marked as modified.
            return;
        case kMeasurePaste:
            failed = pasteMeasures(song, choice.repeat);
            // pasteMeasures leaves the first pasted measure current, so the view moves there.
            gotoMeasure(song.measureIndex(song.currentMeasure()));
            break;
        case kMeasureInsert:
            if (song.measureCount() >= kMaxMeasures) return;
            failed = insertMeasures(song, choice.repeat);
            gotoMeasure(song.measureIndex(song.currentMeasure()));
            break;
        case kMeasureMerge: {
            Measure* start = song.currentMeasure();
            Column* column = start->columns.cursorItem();
            failed = mergeMeasures(song, choice.repeat);
            gotoMeasure(startIndex);
            // gotoMeasure is given a measure only, so the column is set again after it, and the
            // score is then redrawn with the cursor in its place.
            song.restorePosition(start, column);
            redrawScore();
            break;
        }
        case kMeasureShift:
            if (measureEditHooks.shift == nullptr ||
                measureEditHooks.shift(song, first, end, choice.clef) != 0)
                return;
            break;
        case kMeasureQuantize:
            if (measureEditHooks.quantize == nullptr ||
                measureEditHooks.quantize(song, first, end, choice.clef) != 0)
                return;
            song.relayoutAll();
            gotoMeasure(first);
            break;
        default:
            return;
    }
    // A failed operation may have changed part of the song, so the message does not end the
    // command: the song is still marked as modified.
    if (failed != 0) showMessage(kNotEnoughMemory);
    showMemory(true);
    song.setModified(1);
}
