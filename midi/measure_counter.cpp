/*
 * Walks a measure position forward in time, picking up a new length wherever the list holds a time
 * signature for the measure reached.
 */
#include "midi/measure_counter.h"

#include "midi/midi_reader.h"

MeasureCounter::MeasureCounter(AttributeList* attributes) : attributes_(attributes) {
    if (attributes_ == nullptr) return;
    attributes_->forEach([&](const MeasureAttributes* entry) {
        if (entry->flags & MeasureAttributes::kTimeSignature) lastSignature_ = entry->measureNumber;
    });
    // nextMeasure looks only at later measures, so measure 1 takes its signature here.
    if (findAttributes(*attributes_, 1, MeasureAttributes::kTimeSignature) != 0) {
        const MeasureAttributes* entry = attributes_->cursorItem();
        setLength(measureLengthOf(entry->numerator, entry->denominatorPower));
    }
}

void MeasureCounter::nextMeasure() {
    // The start moves by the old length before a new signature may change it.
    start_ += length_;
    ++measure_;
    if (attributes_ != nullptr && measure_ <= lastSignature_ &&
        findAttributes(*attributes_, static_cast<uint16_t>(measure_),
                       MeasureAttributes::kTimeSignature) != 0) {
        const MeasureAttributes* entry = attributes_->cursorItem();
        setLength(measureLengthOf(entry->numerator, entry->denominatorPower));
    }
}

void MeasureCounter::catchUp(uint64_t time) {
    while (passes(time)) {
        // From measure 1 at start 0 with length 480, time 2000 skips 4 measures: measure 5 starts
        // at 1920.
        if (measure_ >= lastSignature_) {
            // No more signature changes: the rest of the way in one step.
            uint64_t measures = (time - start_) / length_;
            measure_ += measures;
            start_ += measures * length_;
            return;
        }
        nextMeasure();
    }
}
