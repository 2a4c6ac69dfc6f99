// One measure of the score: its signature, how it ends, its columns and lyric.
#pragma once

#include <cstdint>

#include "core/far_list.h"
#include "core/text_string.h"
#include "song/codes.h"
#include "song/column.h"

struct Measure {
    int16_t key = kKeyCFlatSide;
    int16_t timeNumerator = 4;
    int16_t timeDenominator = 4;
    int16_t barType = kBarOpen;
    FarListOf<Column> columns;  // the cursor is the current column
    FarTextString lyric;
    int16_t width = 0;   // derived: drawn width in 8-pixel columns
    int16_t dirty = 1;   // derived values must be recomputed before drawing
    int16_t score = -1;  // last sight-reading result in percent, -1 never practised

    Measure() = default;
    Measure(const Measure& other);  // deep copy; the copy's columns belong to the copy
    Measure& operator=(const Measure&) = delete;
    ~Measure();

    // A copy of the column after the current column, or at the front; it becomes current.
    // Given an rvalue, the new column takes the notes instead of copying them.
    int insertColumn(const Column& column);
    int insertColumn(Column&& column);
    int insertColumnFirst(const Column& column);
    int insertColumnFirst(Column&& column);
    // A copy of the column before the current column (at the front when it is the first or
    // there is none); it becomes current.
    int insertColumnBefore(const Column& column);
    int insertColumnBefore(Column&& column);
    // A copy of the column at its beat position t (merged into a column that starts there).
    int insertColumnAtBeat(const Column& column, Rational t);
    int insertColumnAtBeat(Column&& column, Rational t);
    // Moving the columns of a measure under construction into this one without allocating, so
    // that it cannot stop half-way; the source is left without them. takeColumns puts them in
    // order before this measure's last column; takeColumnsAtBeats puts the first count of them,
    // the i-th at beats[i], where insertColumnAtBeat would, in turn.
    void takeColumns(Measure& source);
    void takeColumnsAtBeats(Measure& source, const Rational* beats, int32_t count);
    void deleteCurrentColumn();
    void deleteAllColumns();
    // Empties one clef in every column; columns left with nothing that had notes there go.
    void clearClef(int clef);
    void setLyric(const char* text);

    // 0-based index of the current column, -1 when there is none.
    int32_t columnIndex() const;

    int32_t memorySize() const;
    int32_t fileSize() const;
};
