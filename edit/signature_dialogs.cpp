/*
 * Runs the two dialogs that choose a key or a time signature and applies the result to the song.
 * Each command copies the song's current values into locals, hands them to its dialog by reference
 * and, after OK, passes them to the song's setter and redraws. Inside a dialog each event is
 * offered to the controls in turn, and the first that takes it ends the round. The picture shows
 * the pending choice; the caller's key or time is written only on OK, while Cancel still sets the
 * scope to section.
 */
#include "edit/signature_dialogs.h"

#include <cstdio>

#include "edit/choice_group.h"
#include "edit/score_elements.h"
#include "edit/signature_pictures.h"
#include "song/song.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "views/score_panels.h"
#include "views/score_view.h"

namespace {

// The row chosen is handed back as the scope, so the order has to match the scope values that
// setKeySignature and setTimeSignature take.
const char* const kScopeTexts[3] = {"Section", "Song", "Measure"};

void label(int x, int y, const char* text) {
    drawText(x, y, text, colour::kBlack, colour::kLightGrey, false);
}

// "C (Am)", "F# (D#m)" ... for the sharp side (0) or the flat side (8).
struct KeyCaptions {
    // "F# (D#m)" needs 8 characters and the end mark; snprintf would cut a caption longer than 11.
    char texts[8][12];
    // These point into texts of the same object, so a copied KeyCaptions would still refer to the
    // texts of the original.
    const char* pointers[8];
    explicit KeyCaptions(int first) {
        for (int i = 0; i < 8; ++i) {
            const KeyNames& names = keyNames(first + i);
            std::snprintf(texts[i], sizeof texts[i], "%s (%sm)", names.major, names.minor);
            pointers[i] = texts[i];
        }
    }
};

// The scope group: section at start; Cancel leaves it at section too.
ChoiceGroup::Spec scopeSpec(int x, int y) {
    return {.left = x,
            .top = y,
            .title = "Mode",
            .key = 'M',
            .captions = kScopeTexts,
            .rows = 3,
            .cols = 1,
            .cellWidth = 70,
            .cellHeight = 17,
            .choice = kScopeSection};
}

}  // namespace

bool keySignatureDialog(int& key, int& scope) {
    constexpr int kLeft = 150, kTop = 60, kRight = kLeft + 335, kBottom = kTop + 270;
    constexpr int kPictureX = 356, kPictureY = 107;
    // Static, so the captions are built once, at the first opening, and the pointers given to the
    // groups stay valid after the dialog.
    static const KeyCaptions sharpCaptions(kKeyCSharpSide), flatCaptions(kKeyCFlatSide);
    // Keys 0 to 7 are rows here, 8 to 15 are rows of flats. Key 10 gives -1 here and row 2 there,
    // so just one of the two groups starts with a choice.
    ChoiceGroup sharps({.left = 160,
                        .top = 95,
                        .title = "Sharps",
                        .key = 'S',
                        .captions = sharpCaptions.pointers,
                        .rows = 8,
                        .cols = 1,
                        .cellWidth = 76,
                        .cellHeight = 17,
                        .choice = key < 8 ? key : -1});
    ChoiceGroup flats({.left = 254,
                       .top = 95,
                       .title = "Flats",
                       .key = 'F',
                       .captions = flatCaptions.pointers,
                       .rows = 8,
                       .cols = 1,
                       .cellWidth = 76,
                       .cellHeight = 17,
                       .choice = key >= 8 ? key - 8 : -1});
    ChoiceGroup mode(scopeSpec(kPictureX, 212));
    // Opened before the frame is drawn, because the scope saves the screen that the dialog will
    // cover.
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 1});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Key Signature", true, true, true);
    sharps.draw();
    flats.draw();
    mode.draw();
    label(kPictureX, kPictureY - 11, "Current Key");
    // Kept apart from key, so that Cancel leaves the caller's value as it was.
    int chosen = key;
    drawKeyPicture(kPictureX, kPictureY, chosen);
    for (;;) {
        waitEvent();
        if (sharps.dispatchEvent()) {
            if (sharps.changed()) {
                chosen = sharps.choice();
                // The two groups hold one choice between them, so a choice in one clears the
                // other. Row 3 of sharps is key 3, row 3 of flats is key 8 + 3 = 11.
                flats.setChoice(-1);
                drawKeyPicture(kPictureX, kPictureY, chosen);
            }
            continue;
        }
        if (flats.dispatchEvent()) {
            if (flats.changed()) {
                chosen = 8 + flats.choice();
                sharps.setChoice(-1);
                drawKeyPicture(kPictureX, kPictureY, chosen);
            }
            continue;
        }
        // An event the group has taken must not reach the buttons below as well.
        if (mode.dispatchEvent()) continue;
        if (dispatch(okButton) != 0) {
            key = chosen;
            // A negative choice means that no row is selected and is no valid scope, so section is
            // used for it.
            scope = mode.choice() >= 0 ? mode.choice() : kScopeSection;
            return true;
        }
        if (dispatch(cancelButton) != 0) {
            scope = kScopeSection;
            return false;
        }
        // Help does not leave the loop: the dialog goes on with the choices made so far.
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

bool timeSignatureDialog(int& numerator, int& denominator, int& scope) {
    constexpr int kLeft = 200, kTop = 60, kRight = kLeft + 250, kBottom = kTop + 240;
    constexpr int kPictureX = 346, kPictureY = 107;
    static const char* const kDenominatorTexts[5] = {"1", "2", "4", "8", "16"};
    static const int kDenominators[5] = {1, 2, 4, 8, 16};
    // Stays -1, no row selected, for a denominator that is not in the table; a denominator of 8
    // gives row 3.
    int start = -1;
    for (int i = 0; i < 5; ++i)
        if (kDenominators[i] == denominator) start = i;
    char beatText[4];
    std::snprintf(beatText, sizeof beatText, "%d", numerator);
    SpinField beat({.bounds = {212, 95, 296, 117},
                    .label = "Beat:",
                    .key = 'B',
                    .underline = 0,
                    .value = beatText,
                    .maxLength = 2},
                   1, 99);
    ChoiceGroup npb({.left = 212,
                     .top = 124,
                     .title = "NPB",
                     .key = 'N',
                     .captions = kDenominatorTexts,
                     .rows = 5,
                     .cols = 1,
                     .cellWidth = 40,
                     .cellHeight = 17,
                     .choice = start});
    ChoiceGroup mode(scopeSpec(kPictureX, 184));
    // The last valid pair, which is both what the picture shows and what OK returns.
    int shownNumerator = numerator, shownDenominator = denominator;
    DialogScope dialog({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 2});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Time Signature", true, true, true);
    beat.draw();
    npb.draw();
    mode.draw();
    label(kPictureX - 4, kPictureY - 11, "Current Time");
    drawTimePicture(kPictureX, kPictureY, shownNumerator, shownDenominator);
    // Takes number and denominator over together, and only while the number is 1 to 99. With 4/4
    // shown, a field reading 0 keeps 4/4; a 6 with row 3 chosen gives 6/8. When no row is chosen
    // the denominator is the caller's, which is not written before OK.
    auto showTime = [&]() {
        const int n = static_cast<int>(beat.number());
        const int d = npb.choice() >= 0 ? kDenominators[npb.choice()] : denominator;
        if (n >= 1 && n <= 99 && (n != shownNumerator || d != shownDenominator)) {
            shownNumerator = n;
            shownDenominator = d;
            drawTimePicture(kPictureX, kPictureY, n, d);
        }
    };
    for (;;) {
        waitEvent();
        if (dispatch(beat) != 0) {
            showTime();
            continue;
        }
        if (npb.dispatchEvent()) {
            showTime();
            continue;
        }
        if (mode.dispatchEvent()) continue;
        if (dispatch(okButton) != 0) {
            // Reads the field once more, so that the result matches what it holds now; a number
            // out of range leaves the last valid pair.
            showTime();
            numerator = shownNumerator;
            denominator = shownDenominator;
            scope = mode.choice() >= 0 ? mode.choice() : kScopeSection;
            return true;
        }
        if (dispatch(cancelButton) != 0) {
            scope = kScopeSection;
            return false;
        }
        if (dispatch(helpButton) != 0) dialog.showHelp();
    }
}

void keySignatureCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    int key = theSong->currentKey, scope = kScopeSection;
    if (!keySignatureDialog(key, scope)) return;
    // The same key for the section alone needs no work. With a wider scope it is still set, since
    // other measures may have a different key.
    if (key == theSong->currentKey && scope == kScopeSection) return;
    setKeySignature(*theSong, key, scope);
    // Drawn after the song has changed, as neither call is told the new key.
    drawKeySignatureBox();
    redrawScore();
}

void timeSignatureCommand() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    int numerator = theSong->currentTimeNumerator;
    int denominator = theSong->currentTimeDenominator;
    int scope = kScopeSection;
    if (!timeSignatureDialog(numerator, denominator, scope)) return;
    // All three have to match to return early: 4/4 chosen again for the whole song still goes to
    // setTimeSignature.
    if (numerator == theSong->currentTimeNumerator &&
        denominator == theSong->currentTimeDenominator && scope == kScopeSection)
        return;
    setTimeSignature(*theSong, numerator, denominator, scope);
    redrawScore();
}
