#include "midi/notation.h"

#include <algorithm>
#include <utility>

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

// The measure being written: a copy of the song's current measure without this clef's notes,
// in the measure buffer. It ends with an empty column, as every measure does, before which
// new columns go.
Measure* startWorkMeasure(Song& song, int clef) {
    song.emptyBuffer();
    if (!song.copyToBuffer(*song.currentMeasure())) return nullptr;
    Measure* work = song.measureBuffer.cursorItem();
    work->clearClef(clef);
    work->columns.toLast();
    if (work->columns.count == 0 || !work->columns.cursorItem()->isEmpty()) {
        Column empty;
        if (!work->insertColumn(empty)) return nullptr;
    }
    return work;
}

// Puts the work measure in the song's place of the current measure; the song's old measure
// goes to the buffer, which is emptied.
void finishWorkMeasure(Song& song, Measure* work, int clef) {
    Measure* old = song.currentMeasure();
    work->barType = old->barType;
    song.measures.cursor->item = work;
    song.measureBuffer.cursor->item = old;
    song.emptyBuffer();
    work->dirty = 1;
    respellMeasure(*work, clef);
}

class Notator {
  public:
    Notator(Song& song, int clef) : song_(song), clef_(clef) {}

    bool start() {
        work_ = startWorkMeasure(song_, clef_);
        appendOnly_ = work_ != nullptr && work_->columns.count == 1;
        savedOwner_ = song_.entryColumn.measure;
        song_.entryColumn.empty();
        song_.entryColumn.measure = work_;
        return work_ != nullptr;
    }

    void finish() {
        song_.entryColumn.empty();
        song_.entryColumn.measure = savedOwner_;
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
        if (!song_.entryColumn.addNote(clef_, event.data1, type, kNoChord)) return false;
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
        finishWorkMeasure(song_, work_, clef_);
        work_ = nullptr;
        if (song_.measures.cursorIsLast()) {
            Measure* last = song_.currentMeasure();
            if (!song_.appendMeasureAfter()) return false;
            last->barType = kBarSingle;
            if (song_.measureCount() >= kMaxMeasures) return false;
        } else {
            song_.measures.toNext();
        }
        work_ = startWorkMeasure(song_, clef_);
        if (work_ == nullptr) return false;
        appendOnly_ = work_->columns.count == 1;
        song_.entryColumn.measure = work_;
        showStatus(clef_, "Notating Measure...", ++measureNumber);
        m_ = d_;
        return true;
    }

  private:
    // The measure takes the column's notes (the column is left without them).
    bool place(Column& column, uint64_t at) {
        if (appendOnly_) {
            // Only this clef's columns, placed in time order: each goes before the measure's
            // closing empty column, where the beat search would put it.
            work_->columns.toLast();
            return work_->insertColumnBefore(std::move(column)) != 0;
        }
        Rational beat =
            Rational(static_cast<int64_t>(work_->timeDenominator) * static_cast<int64_t>(at - m_),
                     480) +
            Rational(1);
        return work_->insertColumnAtBeat(std::move(column), beat) != 0;
    }

    Song& song_;
    int clef_;
    Measure* work_ = nullptr;
    Measure* savedOwner_ = nullptr;
    bool appendOnly_ = false;  // the measure holds nothing but its closing empty column
    uint64_t d_ = 0;           // start of the column being composed
    uint64_t m_ = 0;           // start of the measure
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
