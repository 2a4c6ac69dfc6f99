/*
 * Runs the two dialogs that come before the measure commands and turns marker places into pitches.
 * Each dialog offers an event to its controls in turn until OK or Cancel ends the loop, and the
 * choice reaches the caller only on OK. The boundary dialog pairs a marker on the score with a
 * number field: moving the marker sets the number through boundaryPitch, but changing the number
 * leaves the marker alone.
 */
#include "midi/measure_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "midi/dialog_state.h"
#include "midi/quantize.h"
#include "platform/surface.h"
#include "song/spelling.h"
#include "ui/dialog.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

// Both fields share one list of texts; the count sets how many of them a field offers.
ChoiceField gridField(int x, int y, const char* label, int key, int count, int choice) {
    return ChoiceField(x, y, x + 130, y + 20, label, 7, 0, key, 0, 1, 15, 6, 15, 0, kGridTexts,
                       count, choice);
}

// The score area the boundary marker crosses.
constexpr int kScoreLeft = 104, kScoreRight = 576, kScoreTop = 8;

// Half lines are 4 pixels apart, so place 22 lies at row 96.
int markerY(int halfLine) {
    return kScoreTop + 4 * halfLine;
}

// Two lines around the place, inverted: drawn twice they are gone.
void invertMarker(int halfLine) {
    const int y = markerY(halfLine);
    for (int row : {y - 1, y + 1})
        for (int x = kScoreLeft; x <= kScoreRight; ++x)
            platform::putPixel(x, row, platform::getPixel(x, row) ^ 15);
}

}  // namespace

bool quantizeDialog(int& noteOnGrid, int& durationGrid) {
    constexpr int kLeft = 210, kTop = 90, kRight = kLeft + 230, kBottom = kTop + 170;
    ChoiceField noteOn = gridField(240, 130, "Note On", 'N', 4, gridChoice(noteOnGrid, 2));
    ChoiceField duration = gridField(240, 170, "Duration", 'D', 5, gridChoice(durationGrid, 4));
    bool chosen = false;
    {
        DialogState state(kLeft, kTop, kRight, kBottom, 6);
        dialogFrame(kLeft, kTop, kRight, kBottom, "Quantize", true, true, true);
        noteOn.draw();
        duration.draw();
        for (;;) {
            waitEvent();
            if (dispatch(noteOn) != 0 || dispatch(duration) != 0) continue;
            if (dispatch(okButton) != 0) {
                chosen = true;
                break;
            }
            if (dispatch(cancelButton) != 0) break;
            if (dispatch(helpButton) != 0) state.help();
        }
    }
    // On Cancel the caller's grids keep their values.
    if (chosen) {
        noteOnGrid = kGrids[noteOn.choice];
        durationGrid = kGrids[duration.choice];
    }
    return chosen;
}

// Counts white-key steps from middle C, which is place 22 in the treble and 34 in the bass, splits
// them into octave and letter, then applies the key's accidental.
int boundaryPitch(int halfLine, int clef, int key) {
    static const int kWhiteKeys[7] = {0, 2, 4, 5, 7, 9, 11};
    const int steps = (clef == kTreble ? 22 : 34) - halfLine;
    // C++ remainders take the sign of the dividend, so 7 is added: step -1 gives letter 6 and
    // octave -1, which is 60 - 12 + 11 = 59.
    const int letter = ((steps % 7) + 7) % 7;
    const int octave = (steps - letter) / 7;
    int pitch = 60 + 12 * octave + kWhiteKeys[letter];
    // Places outside the MIDI range give 0, with no accidental applied.
    if (pitch < 0 || pitch > 127) return 0;
    const int accidental = keyAccidentalOf(key, letter);
    if (accidental == kSharp && pitch < 127) ++pitch;
    if (accidental == kFlat && pitch > 0) --pitch;
    return pitch;
}

// Returns -1 on Cancel, which no pitch from 0 to 127 can be mistaken for.
int boundaryDialog(const Song& song, int direction) {
    constexpr int kLeft = 326, kTop = 217, kRight = kLeft + 250, kBottom = kTop + 100;
    const int clef = direction == 0 ? kTreble : kBass;
    const Measure* measure = song.currentMeasure();
    const int key = measure != nullptr ? measure->key : 0;
    int place = clef == kTreble ? 22 : 34;
    char text[8];
    std::snprintf(text, sizeof text, "%d", boundaryPitch(place, clef, key));
    SpinField value(340, 252, 520, 272, "MIDI note value:", 7, 0, 'M', 0, 1, 15, text, 3, 15, 0, 0,
                    127, 0);
    int result = -1;
    {
        DialogState state(kLeft, kTop, kRight, kBottom, 5);
        dialogFrame(kLeft, kTop, kRight, kBottom,
                    direction == 0 ? "Treble Clef Boundary" : "Bass Clef Boundary", true, true,
                    true);
        value.draw();
        invertMarker(place);
        auto setValue = [&](int pitch) {
            // The old text's length is taken before it changes, so a shorter number can be drawn
            // over a longer one.
            const int old = static_cast<int>(value.value.length());
            value.setNumber(std::clamp(pitch, 0, 127));
            value.drawValueOver(old);
        };
        auto moveMarker = [&](int to) {
            to = std::clamp(to, 0, kBoundaryPlaces - 1);
            if (to == place) return;
            invertMarker(place);
            place = to;
            invertMarker(place);
            setValue(boundaryPitch(place, clef, key));
        };
        for (;;) {
            waitEvent();
            // Arrows, plus, minus and clicks on the score are handled before the field gets a
            // chance to take them.
            if (inputEvent.source == 0 && inputEvent.kind == 2 &&
                (inputEvent.code == kScanUp || inputEvent.code == kScanDown)) {
                moveMarker(place + (inputEvent.code == kScanUp ? -1 : 1));
                continue;
            }
            if (inputEvent.source == 0 && inputEvent.kind == 1 &&
                (inputEvent.code == '+' || inputEvent.code == '-')) {
                setValue(value.number() + (inputEvent.code == '+' ? 1 : -1));
                continue;
            }
            if (inputEvent.source == 1 && mouseEvent == kMouseLeftPress && mouseX >= kScoreLeft &&
                mouseX <= kScoreRight && mouseY >= kScoreTop &&
                mouseY <= markerY(kBoundaryPlaces - 1) + 2) {
                // Adding 2 rounds to the nearest place: rows 126 to 129 all give 30, whose marker
                // lies at 128.
                moveMarker((mouseY - kScoreTop + 2) / 4);
                continue;
            }
            if (dispatch(value) != 0) continue;
            if (dispatch(okButton) != 0) {
                // The field decides, so a number changed by hand wins over the marker's place.
                result = static_cast<int>(value.number());
                break;
            }
            if (dispatch(cancelButton) != 0) break;
            if (dispatch(helpButton) != 0) state.help();
        }
        // OK and Cancel both come here, and this last inversion clears the marker.
        invertMarker(place);
    }
    return result;
}
