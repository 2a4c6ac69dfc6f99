/*
 * Runs the modal dialogs for bar lines, chords, labels and lyrics, and the commands that open
 * them. A dialog builds its controls, opens a DialogScope, draws, then offers the current input
 * event to one control after another until one of them ends the loop; it hands back the choice and
 * leaves the song alone. A command first checks that there is a song with a current measure, runs
 * its dialog, passes the answer to the score element functions or stores it itself, and redraws
 * when the change can be seen.
 */
#include "edit/score_element_dialogs.h"

#include <cstdio>
#include <cstring>

#include "core/far_list.h"
#include "core/hooks.h"
#include "edit/choice_group.h"
#include "edit/chord_write_in.h"
#include "edit/entry_state.h"
#include "edit/score_elements.h"
#include "song/song.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/sprite_sets.h"
#include "views/notation_sprites.h"
#include "views/score_view.h"

namespace {

constexpr const char* kUndefined = "Undefined";
// The label field takes this many characters, and userLabelCommand cuts the current label to the
// same length, so that an untouched field compares equal to it.
constexpr int kLabelLength = 20;
constexpr int kLyricLength = 55;
constexpr int kChoiceFlashMs = 150;
// The bar line pictures of "songctrl.spr", one per bar type from 1.
constexpr int kBarLinePicture = 59;

void reportNoMemory() {
    callReleaseMemory();
    programHooks.showMessage(kNotEnoughMemory);
}

void textLine(int x, int y, const char* text) {
    drawText(x, y, text, colour::kBlack, colour::kLightGrey, false);
}

// Paints the whole box first, which wipes the previous names. Without a root the box stays empty
// and the tables are not indexed with -1. Root 7 with type 3 gives "Am7" above "A Minor 7th"; the
// long names bring their own leading space.
void drawChordSelected(int x, int y, const ChordChoice& choice) {
    platform::setFillStyle(platform::SOLID_FILL, colour::kWhite);
    platform::bar(x, y, x + 159, y + 31);
    platform::setColour(colour::kBlack);
    platform::rectangle(x, y, x + 159, y + 31);
    if (choice.root < 0) return;
    const ChordRoot& root = kChordRootTable[choice.root];
    const ChordType& type = kChordTypeTable[choice.type];
    char line[40];
    std::snprintf(line, sizeof line, "%s%s", root.name, type.shortName);
    drawText(x + 6, y + 5, line, colour::kBlack, colour::kWhite, false);
    std::snprintf(line, sizeof line, "%s%s", root.name, type.longName);
    drawText(x + 6, y + 19, line, colour::kBlack, colour::kWhite, false);
}

// userLabelCommand relies on this same substitution to recognise an untouched empty label, so both
// must use the same word.
const char* shown(const char* label) {
    return label[0] != '\0' ? label : kUndefined;
}

}  // namespace

// Shows five rows whose order is the order of the bar types: row i answers i + 1, and
// measureEndCommand stores that number unchanged. Moving a row therefore means moving its text,
// its picture and its bar type together.
int measureEndDialog() {
    constexpr int kLeft = 205, kTop = 70, kRight = kLeft + 230, kBottom = kTop + 210;
    static const char* const kTexts[5] = {"End of measure", "End of section", "End of song",
                                          "Repeat from", "Repeat to"};
    static const char* const kNumbers[5] = {"1.", "2.", "3.", "4.", "5."};
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 3});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Measure End", true, true, true);
    PushButton rows[5];
    for (int i = 0; i < 5; ++i) {
        const int y = kTop + 34 + 29 * i;
        rows[i] = PushButton({.bounds = {kLeft + 16, y, kLeft + 46, y + 24},
                              .caption = kNumbers[i],
                              .key = '1' + i,
                              .underline = 0});
        rows[i].draw();
        platform::setFillStyle(platform::SOLID_FILL, colour::kWhite);
        platform::bar(kLeft + 54, y, kLeft + 77, y + 23);
        // The first row shows picture 59 + 1 + 0 = 60 and the fifth shows 64.
        notation::drawControlSymbol(kBarLinePicture + 1 + i, kLeft + 54, y, colour::kBlack);
        textLine(kLeft + 86, y + 8, kTexts[i]);
    }
    for (;;) {
        waitEvent();
        for (int i = 0; i < 5; ++i) {
            if (dispatch(rows[i]) != 0) {
                // The row is the answer: OK shows it taken.
                flashButton(okButton, kChoiceFlashMs);
                return i + 1;
            }
        }
        // A row ends the dialog by itself, so OK pressed without one has nothing to report and
        // counts as a cancel.
        if (dispatch(okButton) != 0 || dispatch(cancelButton) != 0) return 0;
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

bool chordCreationDialog(ChordChoice& choice) {
    constexpr int kLeft = 175, kTop = 45, kRight = kLeft + 285, kBottom = kTop + 285;
    constexpr int kShownX = 185, kShownY = 101;
    static const char* rootTexts[kChordRoots];
    static const char* typeTexts[kChordTypes];
    for (int i = 0; i < kChordRoots; ++i) rootTexts[i] = kChordRootTable[i].button;
    for (int i = 0; i < kChordTypes; ++i) typeTexts[i] = kChordTypeTable[i].button;
    // A choice is used directly as an index into kChordRootTable, so the captions follow the
    // table's order. The 6 by 2 cells match the 12 roots, as the 9 by 1 cells below match the 9
    // types; a longer table needs a larger grid.
    ChoiceGroup roots({.left = 185,
                       .top = 140,
                       .title = "Chord",
                       .key = 'C',
                       .captions = rootTexts,
                       .rows = 6,
                       .cols = 2,
                       .cellWidth = 56,
                       .cellHeight = 17,
                       .choice = -1});
    ChoiceGroup types({.left = 360,
                       .top = 84,
                       .title = "Type",
                       .key = 'T',
                       .captions = typeTexts,
                       .rows = 9,
                       .cols = 1,
                       .cellWidth = 70,
                       .cellHeight = 17,
                       .choice = 0});
    // The selection is kept apart from the caller's choice, which is written on OK and stays as it
    // was on Cancel.
    ChordChoice chosen;
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 8});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Chord Creation", true, true, true);
    roots.draw();
    types.draw();
    textLine(kShownX, kShownY - 11, "Chord Selected");
    drawChordSelected(kShownX, kShownY, chosen);
    for (;;) {
        waitEvent();
        // When the roots take the event the types are not asked, so both choices are read again
        // after either one changes.
        if (roots.dispatchEvent() || types.dispatchEvent()) {
            chosen.root = roots.choice();
            // A type group with no choice falls back to 0, Major, which keeps the table index
            // valid.
            chosen.type = types.choice() >= 0 ? types.choice() : 0;
            drawChordSelected(kShownX, kShownY, chosen);
            continue;
        }
        // OK is accepted even when no root was picked; choice.root is then -1 and the caller has
        // to test for it.
        if (dispatch(okButton) != 0) {
            choice = chosen;
            return true;
        }
        if (dispatch(cancelButton) != 0) return false;
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

bool userLabelDialog(const char* current, const char* defaultLabel, char* text, int size) {
    constexpr int kLeft = 180, kTop = 100, kRight = kLeft + 280, kBottom = kTop + 120;
    TextField field({.bounds = {kLeft + 12, kTop + 33, kLeft + 268, kTop + 55},
                     .label = "Label:",
                     .key = 'L',
                     .underline = 0,
                     .value = shown(current),
                     .maxLength = kLabelLength});
    PushButton defaultButton({.bounds = {kLeft + 208, kTop + 60, kLeft + 268, kTop + 80},
                              .caption = "Default",
                              .key = 'D',
                              .underline = 0});
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 9});
    dialogFrame(kLeft, kTop, kRight, kBottom, "User Label", true, true, true);
    field.draw();
    defaultButton.draw();
    // The field is active at once; a click that ends its editor goes on to the buttons.
    setKeyEvent(kKeyCharacter, 'L');
    // The key event set above must reach the field before any waiting, so this loop calls
    // waitEvent at its end and not at its start.
    for (;;) {
        if (dispatch(field) != 0) {
            // A nonzero result means the field used the event. If that event was a click outside
            // the field, the code falls through and offers the same click to the buttons;
            // otherwise one click on OK would only close the editor.
            const bool clickOutside =
                inputEvent.source == kEventMouse && field.contains(mouseX, mouseY) == 0;
            if (!clickOutside) {
                waitEvent();
                continue;
            }
        }
        if (dispatch(defaultButton) != 0) {
            // The old length has to be read before the value is replaced, because drawValueOver
            // needs to know how much text was on the screen.
            const int old = static_cast<int>(field.value.length());
            field.value = shown(defaultLabel);
            field.drawValueOver(old);
        } else if (dispatch(okButton) != 0) {
            // The text goes out as shown, so an untouched empty label comes back as "Undefined"
            // and the caller must translate it.
            std::snprintf(text, static_cast<std::size_t>(size), "%s", field.value.text());
            return true;
        } else if (dispatch(cancelButton) != 0) {
            return false;
        } else if (dispatch(helpButton) != 0) {
            dialog.showHelp();
        }
        waitEvent();
    }
}

bool measureLyricsDialog(const char* current, char* text, int size) {
    constexpr int kLeft = 75, kTop = 100, kRight = kLeft + 520, kBottom = kTop + 100;
    TextField field({.bounds = {kLeft + 20, kTop + 36, kLeft + 500, kTop + 58},
                     .key = 'L',
                     .value = current,
                     .maxLength = kLyricLength});
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Measure Lyrics", true, true, false);
    field.draw();
    for (;;) {
        // Active at once, and again after a click that is neither OK nor Cancel.
        setKeyEvent(kKeyCharacter, 'L');
        // Input is taken in while the field is being edited, so the loop has no waitEvent.
        // Afterwards inputEvent and lastResult tell how the editing ended.
        dispatch(field);
        const bool click = inputEvent.source == kEventMouse;
        const bool onCancel = click && cancelButton.contains(mouseX, mouseY) != 0;
        const bool onOk = click && okButton.contains(mouseX, mouseY) != 0;
        // Cancel is tested before OK, since a click on the Cancel button also ends the editing and
        // must not be taken for an accepted text.
        if (field.lastResult == 1 || onCancel) {
            flashButton(cancelButton);
            return false;
        }
        // Editing that ended without a click accepts the text. A click accepts it only on the OK
        // button; anywhere else the loop goes round and opens the field again.
        if (field.lastResult == 0 && (!click || onOk)) {
            flashButton(okButton);
            std::snprintf(text, static_cast<std::size_t>(size), "%s", field.value.text());
            return true;
        }
    }
}

void measureEndCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Song& song = *theSong;
    // An open measure is closed at once without a dialog. Only the Closed case leaves the switch
    // and goes on to ask for a bar type.
    switch (endOpenMeasure(song)) {
        case MeasureEnd::Appended:
            // endOpenMeasure has made the new measure current, so this index leads the view to it.
            gotoMeasure(song.measureIndex(song.currentMeasure()));
            return;
        case MeasureEnd::SongEnded:
            redrawScore();
            return;
        case MeasureEnd::NoMemory:
            reportNoMemory();
            return;
        case MeasureEnd::Closed:
            break;
    }
    const int barType = measureEndDialog();
    if (barType == 0) return;
    Measure* measure = song.currentMeasure();
    measure->barType = static_cast<int16_t>(barType);
    measure->dirty = 1;
    song.setModified(1);
    redrawScore();
}

void chordCreationCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    ChordChoice choice;
    // OK without a root counts as a cancel; going on would index kChordRootTable with -1.
    if (!chordCreationDialog(choice) || choice.root < 0) return;
    const bool whole = chordWriteIn(*theSong, chordCodeOf(choice.root, choice.type),
                                    kChordTypeTable[choice.type].kind, entryDuration);
    // The score is redrawn whether or not the chord went in, and before the message appears.
    redrawScore();
    if (!whole) reportNoMemory();
}

void userLabelCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Measure* measure = theSong->currentMeasure();
    Column* column = measure->columns.cursorItem();
    // The empty column that ends a measure cannot carry a label.
    if (column == nullptr || column->isEmpty()) return;
    char defaultLabel[kMaxTextLength + 1];
    defaultChordLabel(*column, defaultLabel, sizeof defaultLabel);
    // The field holds 20 characters: a longer label read from a file is shown cut and stays
    // whole unless the text is changed.
    char current[kLabelLength + 1];
    std::snprintf(current, sizeof current, "%s", column->label.text());
    char text[kMaxTextLength + 1];
    if (!userLabelDialog(current, defaultLabel, text, sizeof text)) return;
    // The dialog shows an empty label as "Undefined".
    if (std::strcmp(text, shown(current)) == 0) return;
    // Example: a column that makes no chord is labelled "Intro". Default puts "Undefined" into the
    // field, and OK turns that into "", which equals the default and so removes the user's label.
    if (std::strcmp(text, kUndefined) == 0 && defaultLabel[0] == '\0') text[0] = '\0';
    if (!applyUserLabel(*column, text, defaultLabel)) return;
    theSong->setModified(1);
    // Labels show in this text mode only, so in the others there is nothing to redraw.
    if (theSong->textMode == kTextChordLabels) redrawScore();
}

void measureLyricsCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Measure* measure = theSong->currentMeasure();
    // Likewise a lyric of a lyrics file may be longer than the field's 55 characters.
    char current[kLyricLength + 1];
    std::snprintf(current, sizeof current, "%s", measure->lyric.text());
    char text[kMaxTextLength + 1];
    if (!measureLyricsDialog(current, text, sizeof text)) return;
    // The comparison is with the cut text: a lyric of 70 characters shows its first 55, and OK
    // without an edit leaves all 70 in place.
    if (std::strcmp(text, current) == 0 || !applyMeasureLyric(*measure, text)) return;
    theSong->setModified(1);
    if (theSong->textMode == kTextLyrics) redrawScore();
}

void setTextMode(int mode) {
    if (theSong == nullptr || !applyTextMode(*theSong, mode)) return;
    redrawScore();
}
