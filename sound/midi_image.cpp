/*
 * Serializes an event list in two passes over the same walk, forWritten: the first adds up the
 * track's length, the second writes into a block of exactly that size. Both passes must agree on
 * skipped events and running status, or the writes would not match the allocation. The caller owns
 * the block and gives it back with freeMidiImage.
 */
#include "sound/midi_image.h"

#include <cstring>

#include "platform/midi_status.h"
#include "platform/smf.h"

namespace {

bool written(uint8_t status) {
    return isChannelStatus(status);
}

// Calls f(delta, event, withStatus) for every written event.
template <class F>
void forWritten(const EventList& events, F&& f) {
    uint32_t carried = 0;
    uint8_t running = 0;
    events.forEach([&](const PlayEvent* event) {
        // Added before the filter: 60 ticks on a mark and 60 on the note after it reach f as 120.
        carried += event->delta;
        if (!written(event->status)) return;
        f(carried, *event, event->status != running);
        running = event->status;
        carried = 0;
    });
}

}  // namespace

MidiImage writeMidiImage(const EventList& events) {
    uint32_t length = 4;  // the end of track
    forWritten(events, [&](uint32_t delta, const PlayEvent& event, bool withStatus) {
        length += static_cast<uint32_t>(smf::quantitySize(delta) + (withStatus ? 1 : 0) +
                                        dataByteCount(event.status));
    });
    MidiImage image;
    // The 22 bytes are the 14-byte header chunk plus the track's tag and length field, which the
    // length itself does not count.
    image.size = 22 + static_cast<std::size_t>(length);
    image.data = static_cast<uint8_t*>(platform::farMalloc(image.size));
    if (!checkFar(image.data)) return MidiImage{};
    uint8_t* out = image.data;
    std::memcpy(out, "MThd", 4);
    out = smf::putBig(out + 4, 6, 4);
    out = smf::putBig(out, 1, 2);
    out = smf::putBig(out, 1, 2);
    out = smf::putBig(out, kImageDivision, 2);
    std::memcpy(out, "MTrk", 4);
    out = smf::putBig(out + 4, length, 4);
    forWritten(events, [&](uint32_t delta, const PlayEvent& event, bool withStatus) {
        out = smf::putQuantity(out, delta);
        if (withStatus) *out++ = event.status;
        *out++ = event.data1;
        if (dataByteCount(event.status) == 2) *out++ = event.data2;
    });
    const uint8_t end[4] = {0x00, 0xFF, 0x2F, 0x00};
    std::memcpy(out, end, 4);
    return image;
}

void freeMidiImage(MidiImage& image) {
    platform::farFree(image.data);
    image = MidiImage{};
}
