/*
 * Draws the displays around the score straight from the current song, mode and keyboard state,
 * keeping no state of its own. Drawing starts by selecting the full-screen viewport, because the
 * positions are screen coordinates. Both beat displays end in drawBeatNumber, which clears its
 * field first, so a new value can be drawn over an old one. The mode decides whether beat values
 * appear and whether the title box does.
 */
#include "views/score_panels.h"

#include <cstdio>
#include <cstring>

#include "platform/surface.h"
#include "song/song.h"
#include "song/timeline.h"
#include "ui/graphics.h"
#include "ui/panel.h"
#include "ui/scroll_bar.h"
#include "views/keyboard_view.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

namespace {

ScoreMode mode() {
    // Without a hook installed the program counts as being in Editor mode.
    return scoreViewHooks.currentMode != nullptr ? scoreViewHooks.currentMode() : ScoreMode::Editor;
}

}  // namespace

void drawKeySignatureBox() {
    setFullScreenViewport();
    platform::setFillStyle(platform::SOLID_FILL, 7);
    platform::bar(36, 36, 101, 100);
    platform::bar(36, 140, 101, 196);
    platform::setColour(notationColours.staffLines);
    for (int i = 0; i < 5; ++i) {
        platform::line(36, 56 + 8 * i, 101, 56 + 8 * i);
        platform::line(36, 152 + 8 * i, 101, 152 + 8 * i);
    }
    // Without a song the two empty staves remain.
    if (theSong == nullptr) return;
    const int key = theSong->currentKey;
    const int n = keySignCount(key);
    // Key values above 7 take flats, the others sharps.
    const bool flats = key > 7;
    const int record = flats ? notation::kFlatRecord : notation::kSharpRecord;
    for (int i = 1; i <= n; ++i) {
        // The box's staff lies 8 pixels lower than the score's.
        const SignPlace place = keySignPlace(flats, i);
        const int x = 38 + 8 * (i - 1);
        notation::drawSymbol(record, place.onLine, x, place.y + 8, notationColours.ink);
        // The lower staff lies 96 pixels below the upper one; the extra 8 puts its signs one staff
        // line lower, as the bass clef requires.
        notation::drawSymbol(record, place.onLine, x, place.y + 8 + 104, notationColours.ink);
    }
}

void drawBeatNumber(int x, int y, Rational value) {
    setFullScreenViewport();
    platform::setFillStyle(platform::SOLID_FILL, 0);
    platform::bar(x, y, x + 5 * 8 - 1, y + 7);
    // Zero leaves the cleared field blank.
    if (value.num == 0) return;
    int64_t whole = value.num / value.den;
    // Division truncates towards zero, so negative values are stepped down to keep the fraction
    // positive: -3/4 becomes -1 and 1/4.
    if (value.num < 0 && value.num % value.den != 0) --whole;
    const Rational fraction = value - Rational(whole);
    int d = 0, k = 0;
    if (fraction.num != 0) {
        // Finds the smallest power of two that makes the fraction whole. For 11/4 the whole part
        // is 2 and the fraction 3/4: 2 gives 3/2, 4 gives 3, so d = 4 and k = 3.
        for (int candidate = 2; candidate <= 32; candidate *= 2) {
            const Rational scaled = fraction * Rational(candidate);
            if (scaled.den == 1) {
                d = candidate;
                k = static_cast<int>(scaled.num);
                break;
            }
        }
        if (d == 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%f", value.toDouble());
            // Other fractions, such as thirds, appear as decimals cut to the field's five
            // characters: 4/3 shows as 1.333.
            text[5] = '\0';
            drawText(x, y, text, 15, 0, false);
            return;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%-2d", static_cast<int>(whole % 1000));
    // A whole part of 0 is not drawn, but its two-character text still moves x by 16, so fractions
    // line up with those after a single digit.
    if (whole != 0) drawText(x, y, text, 15, 0, false);
    x += 8 * static_cast<int>(std::strlen(text));
    if (d != 0) {
        int valueRecord = notation::kNoteValueHalfRecord;
        // Records follow the halvings: d = 2 takes the first, 4 the next, and 32 the fourth after
        // the first.
        for (int v = 2; v < d; v *= 2) ++valueRecord;
        notation::drawControlSymbol(notation::kNumeralOneRecord + k - 1, x, y, 15);
        notation::drawControlSymbol(valueRecord, x, y, 15);
    }
}

void showBeatCounts() {
    if (mode() != ScoreMode::Editor || theSong == nullptr) return;
    const Measure* measure = theSong->currentMeasure();
    if (measure == nullptr) return;
    drawBeatNumber(49, 107, clefLength(*measure, kTreble));
    drawBeatNumber(49, 128, clefLength(*measure, kBass));
}

void showBeatPosition(Rational value) {
    if (mode() != ScoreMode::Editor) return;
    drawBeatNumber(49, 201, value);
}

void drawTitleArea() {
    setFullScreenViewport();
    const int bottom = keyboard3D ? layout::kTitleBottom3D : layout::kTitleBottom;
    Panel panel(layout::kTitleLeft, layout::kTitleTop, layout::kTitleRight, bottom, "", 7, 0, 1);
    panel.draw();
    platform::setColour(8);
    platform::line(0, layout::kTitleLineY, layout::kTitleRight, layout::kTitleLineY);
    // Drawn after the panel, which would otherwise cover it.
    if (measureScrollBar != nullptr) measureScrollBar->draw();
    const ScoreMode current = mode();
    // The title box is left out in Editor mode and whenever the 3D keyboard is on.
    if (current == ScoreMode::Editor || keyboard3D) return;
    // The pressed frame is one pixel larger on every side than the box drawn over it, so just its
    // edge stays visible.
    Panel frame(7, 241, 570, 272, "", 7, 0, 1);
    frame.pressed = 1;
    frame.draw();
    Panel box(8, 242, 569, 271,
              current == ScoreMode::Player ? "K O R V A    P l a y e r" : "K O R V A    T u t o r",
              7, 15, 1);
    box.draw();
}
