// A whole measure: naturals, key and time signature where they change, the columns, beams,
// ties, the lyric and the bar line, with the layout markers the cursor reads back.
#include <algorithm>

#include "platform/surface.h"
#include "song/spelling.h"
#include "ui/graphics.h"
#include "views/notation.h"
#include "views/screen_layout.h"

namespace {

// Measures, places and draws one whole measure, carrying the key and time of the measure before it
// in a LayoutContext. layoutMeasure is the walk behind both drawing and placing: it refreshes a
// dirty measure, advances x past the signatures and columns, and leaves the context ready for the
// next measure. measureWidth adds up the same parts separately, so a change to a step in one must
// be repeated in the other. Measures have to be walked in score order, since each one's signatures
// depend on its predecessor.
int textMode() {
    return theSong != nullptr ? theSong->textMode : kTextNone;
}

bool keyChanged(const Measure& measure, const LayoutContext& context) {
    return !context.firstMeasure && measure.key != context.previousKey;
}

bool timeShown(const Measure& measure, const LayoutContext& context) {
    return context.firstMeasure || measure.timeNumerator != context.previousTimeNumerator ||
           measure.timeDenominator != context.previousTimeDenominator;
}

// A digit takes two columns and one stays blank after the number: 2 + 1 = 3, or 4 + 1 = 5 for two
// digits.
int timeWidth(const Measure& measure) {
    return measure.timeNumerator > 9 || measure.timeDenominator > 9 ? 5 : 3;
}

}  // namespace

int16_t measureWidth(Measure& measure, const LayoutContext& context) {
    int w = 1;
    // The assignment includes the opening column. Going from 3 sharps to 1 in the same time gives
    // 3 + 2 = 5 here, 2 more for the new key and 2 for the bar line: 9 plus the columns.
    if (naturalsNeeded(context.firstMeasure, context.previousKey, measure.key))
        w = keySignCount(context.previousKey) + 2;
    if (keyChanged(measure, context)) w += keySignCount(measure.key) + 1;
    if (timeShown(measure, context)) w += timeWidth(measure);
    measure.columns.forEach([&](const Column* column) { w += columnWidth(*column); });
    if (textMode() == kTextLyrics) w = std::max(w, static_cast<int>(measure.lyric.length()) + 1);
    return static_cast<int16_t>(w + 2);
}

void prepareForDrawing(Measure& measure, const LayoutContext& context) {
    // A clean measure keeps its stored width, even under a different context.
    if (!measure.dirty) return;
    prepareMeasure(measure);
    measure.width = measureWidth(measure, context);
    measure.dirty = 0;
}

namespace {

// The walk of drawMeasure; without drawing it only places the columns (their xPos).
void layoutMeasure(Measure& measure, int& x, LayoutContext& context, bool draw) {
    prepareForDrawing(measure, context);
    if (draw) putLayoutMarker(x, kMarkerMeasure);
    ++x;
    int s = x;
    if (textMode() == kTextLyrics) {
        if (draw) writeScoreTextAt(measure.lyric, x);
        s += static_cast<int>(measure.lyric.length());
    }
    if (naturalsNeeded(context.firstMeasure, context.previousKey, measure.key)) {
        if (draw) drawNaturals(context.previousKey, measure.key, x);
        x += keySignCount(context.previousKey) + 1;
    }
    if (keyChanged(measure, context)) {
        if (draw) drawKeySignature(measure.key, x);
        x += keySignCount(measure.key) + 1;
    }
    // Updated only after the naturals and the key have been handled, as both compare against the
    // old key.
    context.previousKey = measure.key;
    if (timeShown(measure, context)) {
        if (draw) drawTimeSignature(measure.timeNumerator, measure.timeDenominator, x);
        x += timeWidth(measure);
    }
    context.previousTimeNumerator = measure.timeNumerator;
    context.previousTimeDenominator = measure.timeDenominator;
    measure.columns.forEach([&](Column* column) {
        if (draw) {
            drawColumn(*column, x);
            // drawColumn has just set xPos, which lies after the column's accidentals.
            putLayoutMarker(column->xPos, kMarkerColumn);
        } else {
            placeColumnOnly(*column, x);
        }
    });
    if (draw) {
        // Beams and ties join several columns, so they wait until the loop has placed them all.
        for (int clef = 0; clef < kClefCount; ++clef) drawBeams(measure, clef);
        for (int clef = 0; clef < kClefCount; ++clef) drawMeasureTies(measure, clef);
    }
    x = std::max(x, s);
    if (draw) {
        drawBarLine(measure.barType, x);
        // This is also the column where the next measure opens, so the last measure gets an end
        // marker too.
        putLayoutMarker(x + 2, kMarkerMeasure);
    }
    x += 2;
    context.firstMeasure = false;
}

}  // namespace

void drawMeasure(Measure& measure, int& x) {
    platform::setViewport(layout::kScoreLeft, layout::kScoreTop, layout::kScoreDrawRight,
                          layout::kScoreBottom, true);
    // Uses and advances the shared notationContext, so successive calls continue from one measure
    // to the next.
    layoutMeasure(measure, x, notationContext, true);
    setFullScreenViewport();
}

void placeMeasure(Measure& measure, int x, const LayoutContext& context) {
    // The copy keeps the caller's context unchanged, but a dirty measure is still prepared and its
    // width stored.
    LayoutContext local = context;
    layoutMeasure(measure, x, local, false);
}
