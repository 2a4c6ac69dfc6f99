/*
 * Cuts, copies, pastes and merges measures through the song's measure buffer, and inserts new ones
 * directly. Cut and Copy refill the buffer; Paste and Merge use it up through stepBuffer, which
 * also counts the repeats, and leave it empty. A merge of one clef goes through scratch measures:
 * each side is placed at its beats, the two timelines are joined, and the result is put back. The
 * code works on the cursors of the song and the buffer, so the order of calls that move them
 * matters. Changed songs are laid out again even after memory ran out.
 */
#include "edit/measure_edit.h"

#include "core/far_list.h"
#include "song/far_insert.h"
#include "song/timeline.h"

namespace {

int outOfMemory() {
    callReleaseMemory();
    return 1;
}

// The buffer copy of one clef: the other clef and the lyric go.
void keepClef(Measure& copy, int clef) {
    copy.clearClef(clef == kTreble ? kBass : kTreble);
    copy.setLyric("");
    copy.dirty = 1;
}

// Fills the buffer with copies of first..last; the song's cursor ends on last.
bool fillBuffer(Song& song, int32_t first, int32_t last, int clef) {
    song.emptyBuffer();
    for (int32_t index = first; index <= last; ++index) {
        Measure* measure = song.gotoMeasure(index);
        // Running past the end of the song is no failure: the buffer then holds the measures found
        // so far.
        if (measure == nullptr) break;
        if (!song.copyToBuffer(*measure) || farAllocFailed) return false;
        // The trimming works on the buffer's cursor item, so it must follow the copy at once,
        // while the cursor still stands on it.
        if (clef != kBothClefs) keepClef(*song.measureBuffer.cursorItem(), clef);
    }
    return true;
}

// A copy of the measure before the song's current one (or at the end when there is none); it
// becomes current. false when refused.
bool insertCopyBefore(Song& song, const Measure& source) {
    if (song.measureCount() >= kMaxMeasures) return false;
    Measure* copy = farNew<Measure>(source);
    if (copy == nullptr) return false;
    // A copy that is not null may still lack some of its contents, so the flag is tested too and
    // the incomplete copy is freed before the song sees it.
    if (farAllocFailed) {
        farDelete(copy);
        return false;
    }
    copy->dirty = 1;
    if (!insertOwnedBefore(song.measures, song.measures.cursor, copy)) return false;
    if (songHooks.measureCountChanged) songHooks.measureCountChanged(song.measureCount());
    return true;
}

// The buffer's cursor after using its current measure: with more repeats it steps on (one repeat
// used up at each wrap), otherwise the measure leaves the buffer.
void stepBuffer(Song& song, int& repeat) {
    // Example with A, B and repeat 2: A and B are used and stay, the wrap to A lowers repeat to 1,
    // then A and B are used again and each is removed, giving A B A B. A repeat below 1 acts like
    // 1.
    FarListOf<Measure>& buffer = song.measureBuffer;
    if (repeat < 2) {
        song.removeBufferMeasure();
        return;
    }
    buffer.toNext();
    if (buffer.cursor == buffer.first) --repeat;
}

// Place clef: clef c of every column of source, at its beat, into destination.
bool placeClef(Measure& destination, int clef, const Measure& source) {
    destination.clearClef(clef);
    const int other = clef == kTreble ? kBass : kTreble;
    bool ok = true;
    source.columns.forEach([&](const Column* column) {
        if (!ok || !column->hasNotes(clef)) return;
        Column copy(*column);
        // Only the wanted clef may travel: the other clef's notes and triplet flag are taken out
        // of the copy, so nothing of them reaches the destination.
        copy.emptyClef(other);
        copy.setTriplet(other, false);
        if (farAllocFailed) {
            ok = false;
            return;
        }
        // Beats count from 1 in units of the time signature's denominator: a start time of 1/4 is
        // beat 2 in 4/4 and beat 3 in 6/8.
        const Rational t =
            Rational(1) + clefStartTime(source, column, clef) * Rational(source.timeDenominator);
        if (!destination.insertColumnAtBeat(copy, t) || farAllocFailed) ok = false;
    });
    destination.dirty = 1;
    return ok;
}

// Moves to the end first so that columns stay in time order; afterwards the new column is the
// cursor item, which mergeTimelines relies on.
bool appendColumn(Measure& measure, const Column& column) {
    measure.columns.toLast();
    return measure.insertColumn(column) && !farAllocFailed;
}

// The clef's notes of column from into column to, duplicates skipped.
bool mergeColumn(Column& to, const Column& from, int clef) {
    bool ok = true;
    from.notes[clef].forEach([&](const Note* note) {
        // When both sides hold the same pitch, the note already in the target stays, with its own
        // duration.
        if (!to.hasPitch(clef, note->pitch) && !to.addPreparedNote(clef, *note)) ok = false;
    });
    if (from.triplet(clef)) to.setTriplet(clef, true);
    return ok && !farAllocFailed;
}

// The column starts a triplet group in the clef: it and the next two columns with notes there
// carry the flag and have the first one's shortest duration as their highest notes.
bool startsTripletGroup(const Measure& measure, const Column* column, int clef) {
    if (!column->triplet(clef)) return false;
    const int shortest = column->shortestDuration(clef);
    int found = 0;
    bool started = false, ok = true;
    measure.columns.forEach([&](const Column* c) {
        if (c == column) started = true;
        if (!started || found == 3 || !ok || !c->hasNotes(clef)) return;
        ok = c->triplet(clef) && c->notes[clef].firstItem()->duration == shortest;
        ++found;
    });
    // In the merged line the group's later columns may not be there yet: the flag and the first
    // column decide then.
    return ok && column->notes[clef].firstItem()->duration == shortest;
}

// Merge timelines: the columns of p and q in beat order into r, rests filling where a column
// starts before the previous one ends.
bool mergeTimelines(const Measure& p, const Measure& q, Measure& r, int clef) {
    r.deleteAllColumns();
    const Rational denominator(r.timeDenominator);
    // s is the beat where the next column is due, previous the beat of the column last appended (0
    // before the first), and k the number of columns left in a running triplet group.
    Rational s(1), previous(0), groupEnd(0), tripletStep(0);
    int k = 0;
    const FarListNode* pNode = p.columns.first;
    const FarListNode* qNode = q.columns.first;
    int32_t pLeft = p.columns.count, qLeft = q.columns.count;
    auto beat = [](const Measure& m, const FarListNode* node, int32_t left) {
        // Beats start at 1, so 0 is free to mean that this side has no columns left.
        if (left <= 0) return Rational(0);
        return beatPositionOf(m, static_cast<const Column*>(node->item));
    };
    for (;;) {
        const Rational x = beat(p, pNode, pLeft), y = beat(q, qNode, qLeft);
        const Rational zero(0);
        if (x == zero && y == zero) {
            // Both sides are used up: the line is closed with one empty column.
            Column empty;
            return appendColumn(r, empty);
        }
        // e is the earlier of the two beats, leaving out a side that is used up.
        const Rational e = x == zero ? y : (y == zero || !(y < x) ? x : y);
        // The last column would reach past e, so a rest as long as the gap makes its shortest
        // duration end there. Example in 4/4: after a half note at beat 1, s is 3; a column at
        // beat 2 leaves a gap of (2 - 1) / 4, so a quarter rest joins the half note and s becomes
        // 2.
        if (e < s && !(previous == zero)) {
            const int type = durationTypeOfLength((e - previous) / denominator);
            Column* current = r.columns.cursorItem();
            if (type >= 0 && current != nullptr && !current->addRest(clef, type)) return false;
            s = e;
        }
        // Equal beats become one column and both sides step on; otherwise only the side that was
        // taken does.
        if (x == y) {
            Column merged(*static_cast<const Column*>(pNode->item));
            if (!mergeColumn(merged, *static_cast<const Column*>(qNode->item), clef) ||
                !appendColumn(r, merged))
                return false;
            pNode = pNode->next, --pLeft;
            qNode = qNode->next, --qLeft;
        } else if (!(x == zero) && (y == zero || x < y)) {
            if (!appendColumn(r, *static_cast<const Column*>(pNode->item))) return false;
            pNode = pNode->next, --pLeft;
        } else {
            if (!appendColumn(r, *static_cast<const Column*>(qNode->item))) return false;
            qNode = qNode->next, --qLeft;
        }
        previous = s;
        const Column* current = r.columns.cursorItem();
        const Rational shortest = durationLength(current->shortestDuration(clef)) * denominator;
        // Three triplet columns fill the time of two. With eighths in 4/4, shortest is 1/2 beat
        // and the step 1/3, so a group at beat 1 has its columns at 1, 4/3 and 5/3 and ends at 2.
        if (k == 0 && startsTripletGroup(r, current, clef)) {
            groupEnd = s + Rational(2) * shortest;
            tripletStep = shortest * Rational(2, 3);
            k = 3;
        }
        if (k > 0) {
            // The last column of a group goes to groupEnd itself, because a rest put in on the way
            // may have moved s off the even steps.
            s = k == 1 ? groupEnd : s + tripletStep;
            --k;
        } else {
            s = s + shortest;
        }
    }
}

// A scratch measure with the signature of the model and, when asked, one empty column.
Measure* scratch(const Measure& model, bool withColumn) {
    // The caller owns the result and must free it with farDelete; null means that memory ran out.
    Measure* m = farNew<Measure>();
    if (m == nullptr) return nullptr;
    m->key = model.key;
    m->timeNumerator = model.timeNumerator;
    m->timeDenominator = model.timeDenominator;
    Column empty;
    if (withColumn && !m->insertColumn(empty)) {
        farDelete(m);
        return nullptr;
    }
    return m;
}

}  // namespace

// Reads s and b into scratch measures first and writes s only in the last placeClef, so a failure
// before that step leaves s as it was. The other clef's notes are not part of the work, and the
// scratch measures are freed on every path.
bool mergeMeasureClef(Measure& s, const Measure& b, int clef) {
    Measure* p = scratch(s, true);
    Measure* q = scratch(b, true);
    Measure* r = scratch(s, false);
    bool ok = p != nullptr && q != nullptr && r != nullptr && !farAllocFailed;
    ok = ok && placeClef(*p, clef, s) && placeClef(*q, clef, b);
    ok = ok && mergeTimelines(*p, *q, *r, clef);
    ok = ok && placeClef(s, clef, *r);
    farDelete(p);
    farDelete(q);
    farDelete(r);
    return ok;
}

// Each measure is copied to the buffer before it is deleted or cleared, so its notes are never
// lost between the two steps. On failure the measures already cut stay cut and the buffer is
// emptied.
int cutMeasures(Song& song, int32_t first, int32_t last, int clef) {
    song.emptyBuffer();
    song.gotoMeasure(first);
    bool ok = true;
    for (int32_t index = first; index <= last && ok; ++index) {
        Measure* measure = song.currentMeasure();
        if (measure == nullptr || !song.copyToBuffer(*measure) || farAllocFailed) {
            ok = false;
            break;
        }
        if (clef == kBothClefs) {
            // Deleting brings the next measure under the cursor, so there is no step forward here;
            // index only counts the measures.
            song.deleteCurrentMeasure();
            continue;
        }
        measure->clearClef(clef);
        keepClef(*song.measureBuffer.cursorItem(), clef);
        song.measures.toNext();
    }
    song.relayoutAll();
    if (!ok) {
        song.emptyBuffer();
        return outOfMemory();
    }
    return 0;
}

int copyMeasures(Song& song, int32_t first, int32_t last, int clef) {
    // Filling the buffer moves the song's cursor, so measure and column are remembered here and
    // restored before the result is looked at.
    Measure* measure = song.currentMeasure();
    Column* column = measure != nullptr ? measure->columns.cursorItem() : nullptr;
    const bool ok = fillBuffer(song, first, last, clef);
    song.restorePosition(measure, column);
    if (!ok) {
        song.emptyBuffer();
        return outOfMemory();
    }
    return 0;
}

// Reaching the measure limit ends the loop without an error: the copies that fit stay, the others
// are dropped and 0 is returned.
int pasteMeasures(Song& song, int repeat) {
    FarListOf<Measure>& buffer = song.measureBuffer;
    buffer.toFirst();
    Measure* before = song.currentMeasure();
    Measure* firstPasted = nullptr;
    bool ok = true;
    while (buffer.count > 0 && song.measureCount() < kMaxMeasures) {
        if (!insertCopyBefore(song, *buffer.cursorItem())) {
            ok = false;
            break;
        }
        if (firstPasted == nullptr) firstPasted = song.currentMeasure();
        // The copy just inserted is now current. Going back to the old measure puts the next copy
        // after it: A and B before X give A X, then A B X.
        song.measures.findItem(before);
        stepBuffer(song, repeat);
    }
    song.emptyBuffer();
    song.relayoutAll();
    song.measures.findItem(firstPasted != nullptr ? firstPasted : before);
    return ok ? 0 : outOfMemory();
}

// Each new measure goes before the current one and becomes current itself, so the one added last
// stands first.
int insertMeasures(Song& song, int repeat) {
    if (song.measureCount() >= kMaxMeasures) return 0;
    bool ok = true;
    for (int i = 0; i < repeat && song.measureCount() < kMaxMeasures; ++i) {
        if (!song.appendMeasureBefore()) {
            ok = false;
            break;
        }
        song.currentMeasure()->barType = kBarSingle;
    }
    song.relayoutAll();
    if (!ok && farAllocFailed) return outOfMemory();
    return 0;
}

// Works in two phases. While the song has measures, buffer measures are merged over them; once its
// last measure is reached, pasting is set and the rest go in as whole copies. A filled buffer
// needs a current measure in the song, as it is used without a test.
int mergeMeasures(Song& song, int repeat) {
    FarListOf<Measure>& buffer = song.measureBuffer;
    buffer.toFirst();
    Measure* start = song.currentMeasure();
    Column* startColumn = start != nullptr ? start->columns.cursorItem() : nullptr;
    bool pasting = false, ok = true;
    while (buffer.count > 0) {
        const Measure& b = *buffer.cursorItem();
        if (!pasting) {
            Measure& s = *song.currentMeasure();
            for (int clef = 0; clef < kClefCount && ok; ++clef) ok = mergeMeasureClef(s, b, clef);
            if (!ok) break;
            if (song.measures.cursorIsLast()) {
                // Nothing is left to place, or there is no room: the loop ends before a measure is
                // appended needlessly.
                if ((buffer.count <= 1 && repeat <= 1) || song.measureCount() >= kMaxMeasures)
                    break;
                if (!song.appendMeasureAfter()) {
                    ok = false;
                    break;
                }
                // The measure is no longer the last one, so an open bar line becomes a single one.
                if (s.barType == kBarOpen) s.barType = kBarSingle;
                // With the cursor back on s, the step at the end of the pass lands on the appended
                // measure. Later copies go before it, so it remains the song's last: merging B1 B2
                // B3 from s on gives s, B2, B3 and the appended measure.
                song.measures.findItem(&s);
                pasting = true;
            }
        } else {
            if (song.measureCount() >= kMaxMeasures) break;
            if (!insertCopyBefore(song, b)) {
                ok = false;
                break;
            }
        }
        song.measures.toNext();
        // This may remove the buffer measure b refers to, so b must not be used after it.
        stepBuffer(song, repeat);
    }
    song.emptyBuffer();
    song.relayoutAll();
    song.restorePosition(start, startColumn);
    return ok ? 0 : outOfMemory();
}
