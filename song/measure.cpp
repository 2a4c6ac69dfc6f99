#include "song/measure.h"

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
    columns.toFirst();
}

Measure::~Measure() {
    deleteAllColumns();
}

int Measure::insertColumn(const Column& column) {
    Column* copy = farNew<Column>(column);
    if (copy == nullptr) return 0;
    copy->measure = this;
    dirty = 1;
    return insertOwnedAfterCursor(columns, copy);
}

int Measure::insertColumnFirst(const Column& column) {
    Column* copy = farNew<Column>(column);
    if (copy == nullptr) return 0;
    copy->measure = this;
    dirty = 1;
    return insertOwnedFirst(columns, copy);
}

int Measure::insertColumnAtBeat(const Column& column, Rational t) {
    if (column.isEmpty()) return 0;
    Rational h;
    columns.toFirst();
    for (BeatWalk walk(*this); columns.cursor != nullptr; walk.next()) {
        h = walk.position();
        if (h == Rational(0) || !(t > h) || columns.cursorIsLast()) break;
        columns.toNext();
    }
    dirty = 1;
    if (!(t == Rational(0)) && t == h && columns.cursor != nullptr) {
        Column* target = columns.cursorItem();
        int added = 1;
        for (int clef = 0; clef < kClefCount; ++clef) {
            column.notes[clef].forEach([&](const Note* note) {
                if (!target->hasPitch(clef, note->pitch) && !target->addPreparedNote(clef, *note))
                    added = 0;
            });
        }
        target->flags |= column.flags & (Column::kTrebleTriplet | Column::kBassTriplet);
        return added;
    }
    Column* copy = farNew<Column>(column);
    if (copy == nullptr) return 0;
    copy->measure = this;
    return insertOwnedBefore(columns, columns.cursor, copy);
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
    for (int32_t n = columns.count; n > 0; --n) {
        Column* column = columns.cursorItem();
        bool had = column->hasNotes(clef);
        column->emptyClef(clef);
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
