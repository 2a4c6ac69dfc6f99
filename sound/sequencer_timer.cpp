// The timer interrupt side of the sequencer and the tempo arithmetic it depends on.
#include "platform/clock.h"
#include "platform/machine.h"
#include "sound/sequencer.h"
#include "sound/sequencer_internal.h"

SequencerTiming sequencerTiming;

namespace sequencer_internal {
platform::FarVector previousTimerVector;
}

void sequencerTimerHandler() {
    SequencerTiming& s = sequencerTiming;
    // Only this handler writes the accumulator and the counters; the loop only reads them.
    uint32_t accumulator = s.accumulator.load(std::memory_order_relaxed) + kMicrosPerInterrupt;
    uint32_t perTick = s.microsPerTick.load(std::memory_order_acquire);
    if (perTick != 0 && accumulator > perTick) {
        s.tickCount.fetch_add(accumulator / perTick);
        accumulator %= perTick;
    }
    s.accumulator.store(accumulator, std::memory_order_relaxed);
    // Sequentially consistent with the loop's store of the tick it waits for and its look at
    // the count, so that one of the two always sees the other: the loop never sleeps through
    // its tick.
    uint32_t waited = s.waitedTick.load();
    bool due = s.tickCount.load() >= waited;
    if (due && s.reachedTick.load(std::memory_order_relaxed) != waited) {
        s.reachedAt.store(platform::eventMicros(), std::memory_order_relaxed);
        s.reachedTick.store(waited, std::memory_order_release);
    }
    platform::chainInterrupt(sequencer_internal::previousTimerVector);
    uint32_t raw = s.rawCount.fetch_add(1) + 1;
    bool newMeasure = static_cast<int32_t>(raw - s.nextMeasureRaw.load()) >= 0;
    if (!due && !newMeasure) platform::interruptIsQuiet();
}

uint32_t rawInterruptsPerMeasure(uint8_t numerator, uint8_t denominator, uint16_t tempo) {
    if (denominator == 0 || tempo == 0) return 0;
    double quarters = numerator * 4.0 / denominator;
    return static_cast<uint32_t>(quarters * (7200.0 / tempo) + 0.5);
}
