#include "midi/notation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "midi/quantize.h"
#include "song/codes.h"
#include "song/far_insert.h"
#include "song/spelling.h"

void (*notationStatus)(const char* clefText, const char* stepText, int measure) = nullptr;

namespace {

const char* const kClefTexts[2] = {"Treble Clef:", "Bass Clef:"};

void showStatus(int clef, const char* step, int measure) {
    if (notationStatus != nullptr) notationStatus(kClefTexts[clef], step, measure);
}

int durationTicks(int type) {
    Rational length = durationLength(type);
    return static_cast<int>(length.num * 480 / length.den);
}

// Whether the measure, once the clef's notes are gone from it, would end with a column that is
// not empty (or have none), so that it needs a closing empty column.
bool needsClosingColumn(const Measure& measure, int clef) {
    const int other = clef == kTreble ? kBass : kTreble;
    FarListNode* node = measure.columns.first != nullptr ? measure.columns.first->prev : nullptr;
    for (int32_t n = measure.columns.count; n > 0; --n, node = node->prev) {
        auto* column = static_cast<const Column*>(node->item);
        if (column->hasNotes(clef) && !column->hasNotes(other)) continue;  // it goes
        return column->hasNotes(other);
    }
    return true;
}

// Writes a clef into the song's measures. The measure being written is built apart, in the
// measure buffer: this clef's new columns, each with the beat where it goes. The song's measure
// stays as it was until its end is reached; then it loses its old notes of this clef and takes
// the new columns, merged with its columns at the same beats, by moving them, which cannot
// fail half-way.
class Notator {
  public:
    Notator(Song& song, int clef) : song_(song), clef_(clef) {}

    bool start() {
        savedOwner_ = song_.entryColumn.measure;
        song_.entryColumn.empty();
        song_.emptyBuffer();
        if (!insertOwnedAfterCursor(song_.measureBuffer, farNew<Measure>())) return false;
        work_ = song_.measureBuffer.cursorItem();
        song_.entryColumn.measure = work_;
        return beginMeasure();
    }

    void finish() {
        song_.entryColumn.empty();
        song_.entryColumn.measure = savedOwner_;
        deleteAllItems(closing_);
        song_.emptyBuffer();
    }

    // Places the entry column and fills the time up to t with rests.
    bool advanceTo(uint64_t t) {
        if (t == d_) return true;
        uint64_t gap = t > d_ ? t - d_ : 0;
        uint64_t p = 0;
        if (song_.entryColumn.hasNotes(clef_)) {
            p = static_cast<uint64_t>(durationTicks(song_.entryColumn.shortestDuration(clef_)));
            if (gap < p) {
                int rest = largestNotatable(gap);
                if (!song_.entryColumn.addRest(clef_, durationTypeOf(static_cast<uint64_t>(rest))))
                    return false;
                p = static_cast<uint64_t>(rest);
            }
            if (!place(song_.entryColumn, d_)) return false;
            song_.entryColumn.empty();
        }
        d_ += std::min(p, gap);
        while (d_ < t) {
            int rest = largestNotatable(t - d_);
            Column column;
            column.measure = work_;
            if (!column.addRest(clef_, durationTypeOf(static_cast<uint64_t>(rest))) ||
                !place(column, d_))
                return false;
            d_ += static_cast<uint64_t>(rest);
        }
        d_ = t;
        return true;
    }

    bool addPiece(const PlayEvent& event) {
        int type = durationTypeOf(event.delta);
        if (song_.entryColumn.hasPitch(clef_, event.data1)) return true;  // once per column
        // A key is spelled with the rest of the measure when it ends (in the key the measure
        // has then, with its chords); until then only pitch and length count.
        if (event.data1 < kRestPitch) {
            Note note;
            note.pitch = event.data1;
            note.duration = static_cast<int16_t>(type);
            if (!song_.entryColumn.addPreparedNote(clef_, note)) return false;
        } else if (!song_.entryColumn.addNote(clef_, event.data1, type, kNoChord)) {
            return false;
        }
        if (event.status == kPieceTied) song_.entryColumn.selectedNote(clef_)->setTie(true);
        return true;
    }

    void keySignature(int8_t sharps) {
        int code = keyCodeOfSharps(sharps);
        if (code < 0) return;
        work_->key = static_cast<int16_t>(code);
        work_->dirty = 1;
        song_.currentKey = work_->key;
    }

    void timeSignature(uint8_t numerator, uint8_t power) {
        if (numerator >= 100 || power > 4) return;
        work_->timeNumerator = numerator;
        work_->timeDenominator = static_cast<int16_t>(1 << power);
        work_->dirty = 1;
        song_.currentTimeNumerator = work_->timeNumerator;
        song_.currentTimeDenominator = work_->timeDenominator;
    }

    // Ends the measure; false when the notation stops (song full or memory short).
    bool endMeasure(int& measureNumber) {
        finishMeasure();
        if (song_.measures.cursorIsLast()) {
            Measure* last = song_.currentMeasure();
            if (!song_.appendMeasureAfter()) return false;
            last->barType = kBarSingle;
            if (song_.measureCount() >= kMaxMeasures) return false;
        } else {
            song_.measures.toNext();
        }
        if (!beginMeasure()) return false;
        showStatus(clef_, "Notating Measure...", ++measureNumber);
        m_ = d_;
        return true;
    }

  private:
    // The work measure starts empty with the signature of the song's current measure.
    bool beginMeasure() {
        const Measure& measure = *song_.currentMeasure();
        work_->key = measure.key;
        work_->timeNumerator = measure.timeNumerator;
        work_->timeDenominator = measure.timeDenominator;
        placed_.clear();
        // Made now, so that finishing the measure needs no memory.
        if (closing_.count == 0 && needsClosingColumn(measure, clef_))
            return insertOwnedAfterCursor(closing_, farNew<Column>());
        return true;
    }

    // The song's measure takes the new columns and the signature, and is spelled again.
    void finishMeasure() {
        Measure& measure = *song_.currentMeasure();
        measure.clearClef(clef_);
        measure.columns.toLast();
        if (measure.columns.count == 0 || !measure.columns.cursorItem()->isEmpty()) {
            closing_.toFirst();
            closing_.cursorItem()->measure = &measure;
            measure.columns.linkBefore(nullptr, closing_.unlinkCursor());
        }
        if (measure.columns.count == 1) {
            // Nothing else there: the columns, in time order, go before the closing column,
            // where the beat search would put them.
            measure.takeColumns(*work_);
        } else {
            // Each at its beat as it was when placed, under the time signature of that moment.
            beats_.clear();
            for (const Placed& placed : placed_) {
                beats_.push_back(Rational(static_cast<int64_t>(placed.denominator) *
                                              static_cast<int64_t>(placed.ticks),
                                          480) +
                                 Rational(1));
            }
            for (std::size_t i = 0; i < placed_.size();) {
                const int16_t denominator = placed_[i].denominator;
                std::size_t j = i;
                while (j < placed_.size() && placed_[j].denominator == denominator) ++j;
                measure.timeDenominator = denominator;
                measure.takeColumnsAtBeats(*work_, &beats_[i], static_cast<int32_t>(j - i));
                i = j;
            }
        }
        measure.key = work_->key;
        measure.timeNumerator = work_->timeNumerator;
        measure.timeDenominator = work_->timeDenominator;
        measure.dirty = 1;
        respellMeasure(measure, clef_);
    }

    // The work measure takes the column's notes (the column is left without them).
    bool place(Column& column, uint64_t at) {
        work_->columns.toLast();
        if (!work_->insertColumn(std::move(column))) return false;
        placed_.push_back({at - m_, work_->timeDenominator});
        return true;
    }

    // Where a column of the work measure starts: ticks into the measure, and the time
    // signature's denominator then.
    struct Placed {
        uint64_t ticks;
        int16_t denominator;
    };

    Song& song_;
    int clef_;
    Measure* work_ = nullptr;
    Measure* savedOwner_ = nullptr;
    FarListOf<Column> closing_;   // a closing empty column kept ready for the song's measure
    std::vector<Placed> placed_;  // one for each column of the work measure
    std::vector<Rational> beats_;
    uint64_t d_ = 0;  // start of the column being composed
    uint64_t m_ = 0;  // start of the measure
};

}  // namespace

int keyCodeOfSharps(int sharps) {
    if (sharps >= 0 && sharps <= 7) return sharps;
    if (sharps >= -7 && sharps < 0) return 8 - sharps;
    return -1;
}

int notateEvents(Song& song, EventList& events, int clef, int noteOnGrid, int durationGrid,
                 bool interruptible) {
    if (events.count == 0) return 1;
    const Measure* first = song.currentMeasure();
    showStatus(clef, "Quantizing Note starting times...", -1);
    int result = quantizeStarts(events, first->timeNumerator, first->timeDenominator, noteOnGrid,
                                durationGrid, interruptible);
    if (result != 0) return 1;
    showStatus(clef, "Quantizing Note durations...", -1);
    if (quantizeLengths(events, durationGrid == kLegatoGrid, interruptible) != 0) return 1;

    int measureNumber = song.measureIndex(song.currentMeasure()) + 1;
    showStatus(clef, "Notating Measure...", measureNumber);
    Notator notator(song, clef);
    if (!notator.start()) {
        notator.finish();
        return 1;
    }
    result = 0;
    FarListNode* node = events.first;
    for (int32_t n = events.count; n > 0; --n, node = node->next) {
        if (interruptible && notationInterrupted != nullptr && notationInterrupted()) {
            result = 1;
            break;
        }
        const PlayEvent& event = *static_cast<PlayEvent*>(node->item);
        bool piece = event.status == kPieceEnds || event.status == kPieceTied;
        if (piece || event.status == MeasureEndMark) notator.advanceTo(ticksOf(event.time));
        if (piece) {
            notator.addPiece(event);
        } else if (event.status == KeySignatureMark) {
            notator.keySignature(static_cast<int8_t>(event.data1));
        } else if (event.status == TimeSignatureMark) {
            notator.timeSignature(event.data1, event.data2);
        } else if (event.status == MeasureEndMark) {
            if (farAllocFailed) {
                result = 1;
                break;
            }
            if (!notator.endMeasure(measureNumber)) {
                result = farAllocFailed ? 1 : 0;
                break;
            }
        }
    }
    notator.finish();
    return result;
}
