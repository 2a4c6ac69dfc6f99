// Counting measures along a track in ticks of 120 per quarter note: 4/4 until the attribute
// list's time signatures say otherwise.
#pragma once

#include <cstdint>

#include "sound/play_events.h"

class MeasureCounter {
  public:
    explicit MeasureCounter(AttributeList* attributes);

    uint64_t measure() const { return measure_; }
    uint64_t measureStart() const { return start_; }
    uint32_t length() const { return length_; }
    bool atMeasureStart(uint64_t time) const { return time == start_; }
    // Whether the time lies at or past the end of the current measure.
    bool passes(uint64_t time) const { return time >= start_ + length_; }
    // Closes the current measure; the next one takes its time signature entry, if any.
    void nextMeasure();
    // Closes every measure the time has passed.
    void catchUp(uint64_t time);
    // A time signature of the current measure found while counting.
    void setLength(uint32_t length) {
        if (length > 0) length_ = length;
    }

  private:
    AttributeList* attributes_;
    uint64_t measure_ = 1;
    uint64_t start_ = 0;
    uint32_t length_ = 480;
    uint64_t lastSignature_ = 0;  // highest measure with a time signature entry
};
