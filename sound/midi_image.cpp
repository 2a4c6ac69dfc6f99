#include "sound/midi_image.h"

#include <cstring>

#include "platform/midi_status.h"

namespace {

bool written(uint8_t status) {
    return isChannelStatus(status);
}

int dataBytes(uint8_t status) {
    return oneDataByte(status) ? 1 : 2;
}

int quantitySize(uint32_t value) {
    int size = 1;
    while (value >= 0x80 && size < 5) {
        value >>= 7;
        ++size;
    }
    return size;
}

uint8_t* putQuantity(uint8_t* out, uint32_t value) {
    uint8_t bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 5);
    while (count > 1) *out++ = static_cast<uint8_t>(bytes[--count] | 0x80);
    *out++ = bytes[0];
    return out;
}

uint8_t* putBig(uint8_t* out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) *out++ = static_cast<uint8_t>(value >> (8 * i));
    return out;
}

// Calls f(delta, event, withStatus) for every written event.
template <class F>
void forWritten(const EventList& events, F&& f) {
    uint32_t carried = 0;
    uint8_t running = 0;
    events.forEach([&](const PlayEvent* event) {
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
        length += static_cast<uint32_t>(quantitySize(delta) + (withStatus ? 1 : 0) +
                                        dataBytes(event.status));
    });
    MidiImage image;
    image.size = 22 + static_cast<std::size_t>(length);
    image.data = static_cast<uint8_t*>(platform::farMalloc(image.size));
    if (!checkFar(image.data)) return MidiImage{};
    uint8_t* out = image.data;
    std::memcpy(out, "MThd", 4);
    out = putBig(out + 4, 6, 4);
    out = putBig(out, 1, 2);
    out = putBig(out, 1, 2);
    out = putBig(out, kImageDivision, 2);
    std::memcpy(out, "MTrk", 4);
    out = putBig(out + 4, length, 4);
    forWritten(events, [&](uint32_t delta, const PlayEvent& event, bool withStatus) {
        out = putQuantity(out, delta);
        if (withStatus) *out++ = event.status;
        *out++ = event.data1;
        if (dataBytes(event.status) == 2) *out++ = event.data2;
    });
    const uint8_t end[4] = {0x00, 0xFF, 0x2F, 0x00};
    std::memcpy(out, end, 4);
    return image;
}

void freeMidiImage(MidiImage& image) {
    platform::farFree(image.data);
    image = MidiImage{};
}
