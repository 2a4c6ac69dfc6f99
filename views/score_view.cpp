/*
 * Lays the song's measures side by side on the grand staff and moves a cursor through them column
 * by column. renderStrip works on page 1, backs up from the current measure to the left edge,
 * draws rightwards and copies the result to page 0. cursorRight and cursorLeft then find the next
 * column by scanning the marker pixels on page 0, so the view must be rendered before the cursor
 * can move. scoreView, the song's measure cursor and the measure's column cursor are shared state
 * that has to agree with the picture.
 */
#include "views/score_view.h"

#include <vector>

#include "platform/surface.h"
#include "song/song.h"
#include "song/timeline.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_panels.h"
#include "views/screen_layout.h"

ScoreView scoreView;
ScoreViewHooks scoreViewHooks;
ScrollBar* measureScrollBar = nullptr;

namespace {

// Image of an empty piece of staff, put on the page by exclusive-or as the cursor; while it is
// empty, toggleCursor does nothing.
std::vector<uint8_t> cursorStrip;

// A walk never needs more steps than the marker row has pixels, times a few scrolls.
constexpr int kWalkLimit = 20000;
// Stepping right beyond this screen x (column 57) scrolls the view first.
constexpr int kScrollLeftBeyond = 560;

Measure* measureOf(FarListNode* node) {
    return static_cast<Measure*>(node->item);
}
bool isFirst(FarListNode* node) {
    return node == theSong->measures.first;
}
// The list is circular: the last node's next is the first node and the first node's prev is the
// last. Loops here stop by count or by comparing with first, not by meeting a null.
bool isLast(FarListNode* node) {
    return node->next == theSong->measures.first;
}

LayoutContext contextBefore(FarListNode* node) {
    LayoutContext context;
    // Without this return, prev would wrap round and the first measure would take over the key and
    // time of the song's last one.
    if (isFirst(node)) return context;
    const Measure* previous = measureOf(node->prev);
    context.firstMeasure = false;
    context.previousKey = previous->key;
    context.previousTimeNumerator = previous->timeNumerator;
    context.previousTimeDenominator = previous->timeDenominator;
    return context;
}

int widthOf(FarListNode* node) {
    Measure& measure = *measureOf(node);
    // The width is read only after the measure has been prepared against its predecessor's key and
    // time, so it belongs to the measure's present place in the song.
    prepareForDrawing(measure, contextBefore(node));
    return measure.width;
}

FarListNode* nodeOf(const Measure& measure) {
    FarListNode* node = theSong->measures.first;
    for (int32_t i = 0; i < theSong->measures.count; ++i, node = node->next)
        if (node->item == &measure) return node;
    return nullptr;
}

const Note* noteWithPitch(const Column& column, int clef, int pitch) {
    const Note* found = nullptr;
    // forEach has no early exit, so if a column held the pitch twice, the last match would be
    // returned.
    column.notes[clef].forEach([&](const Note* note) {
        if (note->pitch == pitch) found = note;
    });
    return found;
}

// The earlier column whose note of the pitch is tied into the given column, or null.
const Column* earlierTie(FarListNode* measureNode, FarListNode* columnNode, int clef, int pitch) {
    Measure* measure = measureOf(measureNode);
    const bool firstColumn = columnNode == measure->columns.first;
    if (firstColumn && isFirst(measureNode)) return nullptr;
    // Only a search that starts at a measure's first column crosses the bar line, and it goes back
    // one measure at most. There it begins at first->prev, the last column of the previous
    // measure.
    if (firstColumn) {
        measure = measureOf(measureNode->prev);
        if (measure->columns.count == 0) return nullptr;
        columnNode = measure->columns.first->prev;
    } else {
        columnNode = columnNode->prev;
    }
    for (;; columnNode = columnNode->prev) {
        const Column* column = static_cast<const Column*>(columnNode->item);
        // The nearest earlier note of this pitch decides: if it is not tied, the answer is null
        // and no older tied note is looked for.
        if (const Note* note = noteWithPitch(*column, clef, pitch))
            return note->tie() ? column : nullptr;
        if (columnNode == measure->columns.first) return nullptr;
    }
}

void tiesFromEarlier(FarListNode* measureNode, int clef) {
    if (isFirst(measureNode)) return;
    Measure* measure = measureOf(measureNode);
    if (measure->columns.count == 0) return;
    FarListNode* target = measure->columns.first;
    for (int32_t i = 0; i < measure->columns.count; ++i, target = target->next)
        if (static_cast<Column*>(target->item)->hasNotes(clef)) break;
    // When no column has notes in this clef, the loop has gone full circle and target is the first
    // column again. Testing once more tells that from a real hit; the last column is then the
    // target.
    if (!static_cast<Column*>(target->item)->hasNotes(clef)) target = measure->columns.first->prev;
    const Column* column = static_cast<const Column*>(target->item);
    column->notes[clef].forEach([&](const Note* note) {
        if (note->isRest()) return;
        // The arc runs from 9 pixels right of the earlier column's screen x to the target column's
        // screen x: xPos 5 and 9 give 40 + 113 = 153 and 72 + 104 = 176.
        if (const Column* earlier = earlierTie(measureNode, target, clef, note->pitch))
            drawTieArc(8 * earlier->xPos + 113, 8 * column->xPos + 104, tieCentreY(*note));
    });
}

void drawWithTies(FarListNode* node, int& c) {
    drawMeasure(*measureOf(node), c);
    tiesFromEarlier(node, kTreble);
    tiesFromEarlier(node, kBass);
}

// Renders the visible measures around the current one on page 1 and copies them to page 0.
void renderStrip() {
    FarListNode* node = theSong != nullptr ? theSong->measures.cursor : nullptr;
    if (node == nullptr) return;
    int c = scoreView.measureColumn;
    // Backs up until a measure starts left of the view or the song begins. With the current
    // measure at column 6 and a previous width of 20, c becomes -14 and drawing starts with that
    // previous measure, partly cut off.
    while (c >= 0 && !isFirst(node)) {
        node = node->prev;
        c -= widthOf(node);
    }
    platform::setActivePage(1);
    drawStaves(layout::kScoreLeft, layout::kScoreRight);
    // The measure before the first one drawn is placed where it would stand, so that ties
    // coming out of it start there.
    if (!isFirst(node)) {
        FarListNode* previous = node->prev;
        placeMeasure(*measureOf(previous), c - widthOf(previous), contextBefore(previous));
    }
    // Set before the first drawMeasure, so that the leftmost measure is drawn with the key and
    // time that precede it although its predecessor is not drawn.
    notationContext = contextBefore(node);
    bool more = true;
    while (c < layout::kScoreColumns + 1 && more) {
        drawWithTies(node, c);
        more = !isLast(node);
        node = node->next;
    }
    // An arc is drawn together with the measure it leads into, so one more measure is drawn past
    // the right edge to show ties leaving the last visible one.
    if (more) drawWithTies(node, c);
    platform::setActivePage(0);
    copyPageRect(layout::kScoreLeft, layout::kScoreTop, layout::kScoreRight, layout::kScoreBottom,
                 PageCopy::ToPage0, true);
    // The marker row lies outside the score rectangle and needs its own copy; otherwise markerAt,
    // which reads page 0, would find the markers of the previous picture.
    copyPageRect(layout::kScoreLeft, layout::kMarkerRowY, layout::kScoreRight, layout::kMarkerRowY,
                 PageCopy::ToPage0, true);
}

int markerAt(int x) {
    // Positions outside the measure drawing area count as unmarked, so a walk passes over them
    // until it scrolls.
    if (x < layout::kScoreLeft || x > layout::kScoreDrawRight) return 0;
    return platform::pagePixel(0, x, layout::kMarkerRowY);
}

int columnAt(int x) {
    // Integer division maps all eight pixels of a cell to one column: x 160 to 167 give 20 - 13 =
    // 7.
    return x / layout::kCellSize - layout::kScoreFirstCell;
}

// Makes the column drawn at view column col the current column of the current measure.
void selectColumnAt(int col) {
    Measure* measure = theSong->currentMeasure();
    FarListNode* node = measure->columns.first;
    for (int32_t i = 0; i < measure->columns.count; ++i, node = node->next) {
        // If no column has this xPos, the column cursor stays where it was.
        if (static_cast<Column*>(node->item)->xPos == col) {
            measure->columns.cursor = node;
            return;
        }
    }
}

void columnReached(int x) {
    scoreView.cursorColumn = static_cast<int16_t>(columnAt(x));
    // The column has to be selected before the beat display is updated, because beatPosition is
    // given only the measure.
    selectColumnAt(scoreView.cursorColumn);
    Measure* measure = theSong->currentMeasure();
    showBeatPosition(beatPosition(*measure));
}

void followCurrentMeasure() {
    const Measure* measure = theSong->currentMeasure();
    // The key box is repainted only on a change of key, while the time signature is simply copied.
    if (theSong->currentKey != measure->key) {
        theSong->currentKey = measure->key;
        drawKeySignatureBox();
    }
    theSong->currentTimeNumerator = measure->timeNumerator;
    theSong->currentTimeDenominator = measure->timeDenominator;
}

void setScrollBarValue(int value) {
    if (measureScrollBar == nullptr) return;
    // The value is clamped to the bar's range, so a step past either end leaves the thumb at that
    // end.
    if (value > measureScrollBar->maximum) value = measureScrollBar->maximum;
    if (value < measureScrollBar->minimum) value = measureScrollBar->minimum;
    measureScrollBar->current = static_cast<int16_t>(value);
    measureScrollBar->placeThumb();
}

// Called after the song's measure cursor has moved by delta (1 or -1), since followCurrentMeasure
// reads the new current measure.
void measureEntered(int delta) {
    followCurrentMeasure();
    if (measureScrollBar != nullptr) setScrollBarValue(measureScrollBar->current + delta);
    scoreView.lastShownMeasure = static_cast<int16_t>(scoreView.lastShownMeasure + delta);
    showBeatCounts();
}

bool entryWindowOpen() {
    return scoreViewHooks.entryWindowOpen != nullptr && scoreViewHooks.entryWindowOpen();
}

// Closes the note-entry window for a whole redraw and reopens it when the object goes.
struct EntryWindowKept {
    // Initialised before the constructor body runs, so it records the state before closing. A
    // nested object finds the window already closed and neither closes nor reopens it, as when
    // gotoMeasure calls redrawScore.
    bool open = entryWindowOpen();
    EntryWindowKept() {
        if (open && scoreViewHooks.closeEntryWindow != nullptr) scoreViewHooks.closeEntryWindow();
    }
    ~EntryWindowKept() {
        if (open && scoreViewHooks.reopenEntryWindow != nullptr) scoreViewHooks.reopenEntryWindow();
    }
};

void afterScroll() {
    if (entryWindowOpen() && scoreViewHooks.redrawEntryOverlay != nullptr)
        scoreViewHooks.redrawEntryOverlay();
}

}  // namespace

void createScoreView() {
    const int page = platform::getActivePage();
    platform::setActivePage(1);
    setFullScreenViewport();
    drawStaves(layout::kScoreLeft, layout::kScoreLeft + 8);
    // The buffer gets its full size first, because getImage writes through a bare pointer. The
    // rectangle is inclusive, hence 9 pixels wide.
    cursorStrip.assign(platform::imageSize(layout::kScoreLeft, layout::kScoreTop,
                                           layout::kScoreLeft + 8, layout::kScoreBottom),
                       0);
    platform::getImage(layout::kScoreLeft, layout::kScoreTop, layout::kScoreLeft + 8,
                       layout::kScoreBottom, cursorStrip.data());
    platform::setActivePage(page);
}

void freeScoreView() {
    cursorStrip.clear();
    cursorStrip.shrink_to_fit();
}

void drawStaves(int x1, int x2) {
    const platform::Viewport saved = platform::getViewport();
    // Inside this viewport coordinates count from the score's top left corner, so the top treble
    // line at 48 lands on screen y 56.
    platform::setViewport(x1, layout::kScoreTop, x2, layout::kScoreBottom, true);
    platform::setFillStyle(platform::SOLID_FILL, notationColours.paper);
    platform::bar(0, 0, x2 - x1, layout::kScoreBottom - layout::kScoreTop);
    platform::setColour(notationColours.staffLines);
    for (int i = 0; i < 5; ++i) {
        platform::line(0, layout::kTrebleTopLineY + 8 * i, x2 - x1,
                       layout::kTrebleTopLineY + 8 * i);
        platform::line(0, layout::kBassTopLineY + 8 * i, x2 - x1, layout::kBassTopLineY + 8 * i);
    }
    // The marker row at y 349 is outside the clipped score viewport, so it can be cleared only in
    // full-screen coordinates.
    setFullScreenViewport();
    platform::setColour(0);
    platform::line(x1, layout::kMarkerRowY, x2, layout::kMarkerRowY);
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void redrawScore() {
    if (theSong == nullptr || theSong->measures.cursor == nullptr) return;
    EntryWindowKept kept;
    FarListNode* node = theSong->measures.cursor;
    Measure* measure = measureOf(node);
    const Column* target = measure->columns.cursorItem();
    // The view restarts with the current measure at column 3, or at 6 if another measure precedes
    // it. The cursor starts on the measure's own marker.
    scoreView.measureColumn = scoreView.cursorColumn = static_cast<int16_t>(isFirst(node) ? 3 : 6);
    platform::setActivePage(0);
    drawStaves(layout::kScoreRight, layout::kScoreRight);
    renderStrip();
    // Find the current column again by walking to it as the cursor does.
    if (measure->columns.count > 0) {
        measure->columns.toFirst();
        // cursorRight advances x before it reads a marker, so the measure marker under the start
        // position is not taken for a bar line. A target column beyond the right edge is reached
        // by the scrolling inside these steps.
        cursorRight();
        for (int32_t k = 1; k < measure->columns.count && theSong->currentMeasure() == measure &&
                            measure->columns.cursorItem() != target;
             ++k)
            cursorRight();
    }
    // The copy to page 0 has wiped any old cursor strip, so this one toggle draws it.
    toggleCursor();
    showBeatCounts();
}

void scrollRight(int n) {
    // Both columns shift together, which keeps the cursor on the same note; renderStrip takes its
    // starting point from measureColumn.
    scoreView.measureColumn = static_cast<int16_t>(scoreView.measureColumn + n);
    scoreView.cursorColumn = static_cast<int16_t>(scoreView.cursorColumn + n);
    renderStrip();
    afterScroll();
}

void scrollLeft(int n) {
    scoreView.measureColumn = static_cast<int16_t>(scoreView.measureColumn - n);
    scoreView.cursorColumn = static_cast<int16_t>(scoreView.cursorColumn - n);
    renderStrip();
    afterScroll();
}

void cursorRight() {
    if (theSong == nullptr || theSong->measures.cursor == nullptr) return;
    int x = layout::screenXOfColumn(scoreView.cursorColumn);
    for (int steps = 0; steps < kWalkLimit; ++steps) {
        ++x;
        // After a scroll of 6 columns the same spot of the score lies 48 pixels further left, so x
        // 561 becomes 513 and the walk goes on without skipping a marker.
        if (x > kScrollLeftBeyond) {
            scrollLeft(6);
            x -= 48;
        }
        switch (markerAt(x)) {
            case kMarkerMeasure:
                if (isLast(theSong->measures.cursor)) {
                    // At the song's end the cursor keeps its column, but scrolling during the
                    // search may have pushed it off the left edge: from column 4 one scroll gives
                    // -2, and scrolling back by 2 puts it at 0.
                    if (scoreView.cursorColumn < 0) scrollRight(-scoreView.cursorColumn);
                    return;
                }
                theSong->measures.toNext();
                scoreView.measureColumn = static_cast<int16_t>(columnAt(x));
                measureEntered(1);
                // Leaves only the switch: the walk continues to the first column of the measure
                // just entered.
                break;
            case kMarkerColumn:
                columnReached(x);
                return;
            default:
                break;
        }
    }
}

void cursorLeft() {
    if (theSong == nullptr || theSong->measures.cursor == nullptr) return;
    int x = layout::screenXOfColumn(scoreView.cursorColumn);
    for (int steps = 0; steps < kWalkLimit; ++steps) {
        --x;
        if (x < layout::kScoreLeft) {
            scrollRight(6);
            x += 48;
        }
        switch (markerAt(x)) {
            case kMarkerMeasure:
                if (isFirst(theSong->measures.cursor)) return;
                theSong->measures.toPrev();
                // The marker found is the end of the measure being entered, so its start lies one
                // width to the left: a marker at column 6 and a width of 20 give -14.
                scoreView.measureColumn =
                    static_cast<int16_t>(columnAt(x) - widthOf(theSong->measures.cursor));
                measureEntered(-1);
                break;
            case kMarkerColumn:
                columnReached(x);
                return;
            default:
                break;
        }
    }
}

void cursorToMeasureStart() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Measure* measure = theSong->currentMeasure();
    // The count bounds the loop in case the steps do not reach the first column. As with
    // cursorLeft itself, the cursor strip must be off.
    for (int32_t k = 0; k < measure->columns.count && measure->columns.cursor != nullptr &&
                        measure->columns.cursor != measure->columns.first;
         ++k)
        cursorLeft();
}

void cursorToMeasureEnd() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    Measure* measure = theSong->currentMeasure();
    for (int32_t k = 0; k < measure->columns.count && measure->columns.cursor != nullptr &&
                        !measure->columns.cursorIsLast();
         ++k)
        cursorRight();
}

void gotoMeasure(int32_t index) {
    if (theSong == nullptr || index < 0 || index >= theSong->measureCount()) return;
    EntryWindowKept kept;
    theSong->gotoMeasure(index);
    redrawScore();
    // Setting the key first keeps followCurrentMeasure from painting the key box, which is then
    // painted once here whether or not the key changed.
    theSong->currentKey = theSong->currentMeasure()->key;
    followCurrentMeasure();
    drawKeySignatureBox();
    setScrollBarValue(index + 1);
    scoreView.lastShownMeasure = static_cast<int16_t>(index + 1);
}

void toggleCursor() {
    if (cursorStrip.empty()) return;
    const platform::Viewport saved = platform::getViewport();
    platform::setViewport(layout::kScoreLeft, layout::kScoreTop, layout::kScoreRight,
                          layout::kScoreBottom, true);
    // A second exclusive-or at the same place restores the picture, so cursorColumn must not
    // change between drawing and removing the strip.
    platform::putImage(8 * scoreView.cursorColumn, 0, cursorStrip.data(), platform::XOR_PUT);
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

bool tiedFromEarlier(int clef, int key, int16_t* earlierXPos) {
    if (theSong == nullptr || theSong->measures.cursor == nullptr) return false;
    FarListNode* measureNode = theSong->measures.cursor;
    FarListNode* columnNode = measureOf(measureNode)->columns.cursor;
    if (columnNode == nullptr) return false;
    const Column* earlier = earlierTie(measureNode, columnNode, clef, key);
    if (earlier == nullptr) return false;
    // Written only when a tie was found; otherwise the caller's value stays as it was.
    if (earlierXPos != nullptr) *earlierXPos = earlier->xPos;
    return true;
}

void drawTiesFromEarlier(Measure& measure, int clef) {
    if (theSong == nullptr) return;
    // A measure that is not in the song's list has no node, and nothing is drawn.
    if (FarListNode* node = nodeOf(measure)) tiesFromEarlier(node, clef);
}
