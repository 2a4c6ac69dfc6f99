/*
 * Builds, searches, merges and frees the column list that a measure owns. The public insert
 * functions share templates: newColumn makes a far copy with its owner set, then a list helper
 * links it in. Placing by beat first runs searchBeat, which leaves the list cursor on the column
 * to join or to insert before, so the cursor carries the result from one step to the next. The two
 * take functions relink existing columns instead. Changes to columns or lyric set dirty, so that
 * derived values are worked out again before drawing.
 */
#include "song/measure.h"

#include <utility>

#include "song/far_insert.h"
#include "song/timeline.h"

Measure::Measure(const Measure& other)
    : key(other.key),
      timeNumerator(other.timeNumerator),
      timeDenominator(other.timeDenominator),
      barType(other.barType),
      lyric(other.lyric),
      width(other.width),
      dirty(1),
      score(other.score) {
    other.columns.forEach([&](const Column* column) {
        Column* copy = farNew<Column>(*column);
        if (copy != nullptr) copy->measure = this;
        insertOwnedAfterCursor(columns, copy);
    });
    // Each insertion makes its copy current, which keeps the source's order but leaves the cursor
    // on the last copy.
    columns.toFirst();
}

Measure::~Measure() {
    deleteAllColumns();
}

namespace {

// A copy of the column (taking its notes when it is an rvalue) owned by the measure.
template <class C>
Column* newColumn(Measure* owner, C&& column) {
    Column* copy = farNew<Column>(std::forward<C>(column));
    if (copy != nullptr) copy->measure = owner;
    return copy;
}

// Where a column starting at beat t goes, searched from the walk's place on: the cursor moves
// to the first column that does not start before t (or to the measure's closing column). True
// when that column starts at t, so that the new notes join it.
bool searchBeat(Measure& measure, BeatWalk& walk, Rational t) {
    FarListOf<Column>& columns = measure.columns;
    columns.cursor = nullptr;
    if (columns.count == 0) return false;
    // Positions in 96ths of a beat; t is compared as t.num / t.den against h / 96.
    const int64_t units = ClefLine::kUnitsPerWhole;
    int64_t h = 0;
    // The walk stops at a column whose position is 0, at one that does not start before t, or at
    // the last one, whose next is the first again. With quarters at beats 1 and 2 and t = 3/2, 3 *
    // 96 = 288 is above 96 * 2 = 192 but not above 192 * 2 = 384, so it stops at beat 2.
    for (;; walk.next()) {
        h = walk.positionUnits();
        if (h == 0 || !(t.num * units > h * t.den) || walk.node()->next == columns.first) break;
    }
    columns.cursor = walk.node();
    // For t = 0 a column at position 0 would compare equal; the test on t.num keeps beat 0 from
    // ever joining a column.
    return t.num != 0 && t.num * units == h * t.den;
}

bool findBeat(Measure& measure, Rational t) {
    BeatWalk walk(measure);
    return searchBeat(measure, walk, t);
}

bool hasTriplets(const Measure& measure) {
    bool found = false;
    measure.columns.forEach([&](const Column* column) {
        found = found || (column->flags & (Column::kTrebleTriplet | Column::kBassTriplet));
    });
    return found;
}

void takeInto(Column& target, Column& column) {
    target.takeNotes(column);
    target.flags |= column.flags & (Column::kTrebleTriplet | Column::kBassTriplet);
}

// Returns 0 when some note could not be added; notes already added stay and the rest are still
// tried. A pitch the target already has is skipped and is no failure.
int mergeInto(Column& target, const Column& column) {
    int added = 1;
    for (int clef = 0; clef < kClefCount; ++clef) {
        column.notes[clef].forEach([&](const Note* note) {
            if (!target.hasPitch(clef, note->pitch) && !target.addPreparedNote(clef, *note))
                added = 0;
        });
    }
    target.flags |= column.flags & (Column::kTrebleTriplet | Column::kBassTriplet);
    return added;
}

template <class C>
int insertAtBeat(Measure& measure, C&& column, Rational t) {
    if (column.isEmpty()) return 0;
    bool merge = findBeat(measure, t);
    measure.dirty = 1;
    if (merge) return mergeInto(*measure.columns.cursorItem(), column);
    Column* copy = newColumn(&measure, std::forward<C>(column));
    if (copy == nullptr) return 0;
    return insertOwnedBefore(measure.columns, measure.columns.cursor, copy);
}

template <class C>
int insertAfterCursor(Measure& measure, C&& column) {
    Column* copy = newColumn(&measure, std::forward<C>(column));
    if (copy == nullptr) return 0;
    measure.dirty = 1;
    return insertOwnedAfterCursor(measure.columns, copy);
}

template <class C>
int insertFirst(Measure& measure, C&& column) {
    Column* copy = newColumn(&measure, std::forward<C>(column));
    if (copy == nullptr) return 0;
    measure.dirty = 1;
    return insertOwnedFirst(measure.columns, copy);
}

template <class C>
int insertBefore(Measure& measure, C&& column) {
    if (measure.columns.count == 0 || measure.columns.cursor == measure.columns.first)
        return insertFirst(measure, std::forward<C>(column));
    // From A B C with B current, stepping back to A and inserting X after it gives A X B C.
    measure.columns.toPrev();
    return insertAfterCursor(measure, std::forward<C>(column));
}

}  // namespace

int Measure::insertColumn(const Column& column) {
    return insertAfterCursor(*this, column);
}

// A named rvalue reference is itself an lvalue, so without std::move the template would copy the
// notes.
int Measure::insertColumn(Column&& column) {
    return insertAfterCursor(*this, std::move(column));
}

int Measure::insertColumnFirst(const Column& column) {
    return insertFirst(*this, column);
}

int Measure::insertColumnFirst(Column&& column) {
    return insertFirst(*this, std::move(column));
}

int Measure::insertColumnBefore(const Column& column) {
    return insertBefore(*this, column);
}

int Measure::insertColumnBefore(Column&& column) {
    return insertBefore(*this, std::move(column));
}

int Measure::insertColumnAtBeat(const Column& column, Rational t) {
    return insertAtBeat(*this, column, t);
}

int Measure::insertColumnAtBeat(Column&& column, Rational t) {
    return insertAtBeat(*this, std::move(column), t);
}

void Measure::takeColumns(Measure& source) {
    // The list is a ring, so the last column is the one before the first. It stays the mark for
    // every link, which keeps the incoming columns in their order.
    FarListNode* last = columns.first != nullptr ? columns.first->prev : nullptr;
    source.columns.toFirst();
    while (source.columns.count > 0) {
        source.columns.cursorItem()->measure = this;
        columns.linkBefore(last, source.columns.unlinkCursor());
        dirty = 1;
    }
}

void Measure::takeColumnsAtBeats(Measure& source, const Rational* beats, int32_t count) {
    // Without triplets a column's place on its time line is the sum of the lengths before it,
    // which columns placed after it do not change: while the beats rise, each search goes on
    // from the column placed last instead of from the first.
    const bool goOn = !hasTriplets(*this) && !hasTriplets(source);
    BeatWalk walk(*this);
    bool walked = false;
    Rational last;
    for (int32_t i = 0; i < count && source.columns.count > 0; ++i) {
        source.columns.toFirst();
        Column* column = source.columns.cursorItem();
        const Rational t = beats[i];
        if (column->isEmpty()) {  // placed nowhere, as by insertColumnAtBeat
            deleteCursorItem(source.columns);
            continue;
        }
        dirty = 1;
        // A kept walk only goes forward, so a beat lower than the one before needs a new walk.
        // Without triplets, beats 3, 2, 5/2 start over at 2 and go on from there to 5/2.
        if (!(goOn && walked && !(t < last))) {
            walk = BeatWalk(*this);
            walked = columns.count > 0;
        }
        last = t;
        if (searchBeat(*this, walk, t)) {
            // Pitches the target already has stay behind in the column and are deleted with it.
            takeInto(*columns.cursorItem(), *column);
            deleteCursorItem(source.columns);
            continue;
        }
        column->measure = this;
        columns.linkBefore(columns.cursor, source.columns.unlinkCursor());
        if (walked) walk.steppedInBefore();
    }
}

void Measure::deleteCurrentColumn() {
    if (columns.cursor == nullptr) return;
    deleteCursorItem(columns);
    dirty = 1;
}

void Measure::deleteAllColumns() {
    if (columns.count == 0) return;
    deleteAllItems(columns);
    dirty = 1;
}

void Measure::clearClef(int clef) {
    columns.toFirst();
    // The count is read once, as deletions lower it; each round handles one column and moves on by
    // one.
    for (int32_t n = columns.count; n > 0; --n) {
        Column* column = columns.cursorItem();
        bool had = column->hasNotes(clef);
        column->emptyClef(clef);
        // Only a column that loses notes here may go, so the empty closing column stays.
        if (had && column->isEmpty())
            deleteCursorItem(columns);  // the cursor moves on by itself
        else
            columns.toNext();
    }
    columns.toFirst();
    dirty = 1;
}

void Measure::setLyric(const char* text) {
    assignModelText(lyric, text);
    dirty = 1;
}

int32_t Measure::columnIndex() const {
    FarListNode* node = columns.first;
    for (int32_t i = 0; i < columns.count; ++i, node = node->next)
        if (node == columns.cursor) return i;
    // A null cursor matches no node and ends up here; the loop counts because a ring has no null
    // end.
    return -1;
}

int32_t Measure::memorySize() const {
    int32_t size = 33 + static_cast<int32_t>(lyric.length());
    columns.forEach([&](const Column* column) { size += column->memorySize(); });
    return size;
}

int32_t Measure::fileSize() const {
    int32_t size = 10 + static_cast<int32_t>(lyric.length());
    columns.forEach([&](const Column* column) { size += column->fileSize(); });
    return size;
}
