// Building small Standard MIDI Files byte by byte for tests, benchmarks and fuzz seeds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/smf.h"

// Collects the body of one track; midiFile adds the tag and length. Calls chain through a
// reference to the object, so a chain on a temporary has to be copied within the same expression.
class TrackBytes {
  public:
    TrackBytes& delta(uint32_t ticks) {
        // A quantity carries 7 bits per byte, so 32 bits need up to five.
        uint8_t q[5];
        bytes.insert(bytes.end(), q, smf::putQuantity(q, ticks));
        return *this;
    }
    TrackBytes& raw(std::initializer_list<uint8_t> data) {
        bytes.insert(bytes.end(), data);
        return *this;
    }
    // A whole event: delta and bytes.
    TrackBytes& event(uint32_t ticks, std::initializer_list<uint8_t> data) {
        return delta(ticks).raw(data);
    }
    TrackBytes& meta(uint32_t ticks, uint8_t type, const std::vector<uint8_t>& data) {
        delta(ticks).raw({0xFF, type});
        uint8_t q[5];
        bytes.insert(bytes.end(), q, smf::putQuantity(q, static_cast<uint32_t>(data.size())));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    TrackBytes& name(const std::string& text) {
        return meta(0, smf::kMetaTrackName, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Three bytes, high first: 666666 is written as 0A 2C 2A.
    TrackBytes& tempo(uint32_t ticks, uint32_t micros) {
        return meta(ticks, smf::kMetaTempo,
                    {uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
    }
    // The denominator is given as a power of two, so 5 and 3 mean 5/8. The last two bytes are 24
    // clocks per metronome click and 8 thirty-seconds per quarter.
    TrackBytes& timeSignature(uint32_t ticks, uint8_t numerator, uint8_t power) {
        return meta(ticks, smf::kMetaTimeSignature, {numerator, power, 24, 8});
    }
    // Flats are negative and stored in two's complement, -3 as 0xFD; the 0 after it means major.
    TrackBytes& keySignature(uint32_t ticks, int8_t sharps) {
        return meta(ticks, smf::kMetaKeySignature, {uint8_t(sharps), 0});
    }
    TrackBytes& end(uint32_t ticks = 0) { return meta(ticks, smf::kMetaEndOfTrack, {}); }

    std::vector<uint8_t> bytes;
};

// The headerLength given is written as it is, but six data bytes always follow. A smaller value
// therefore gives a false length, a larger one is made true by padding.
inline std::vector<uint8_t> midiFile(uint16_t format, uint16_t division,
                                     const std::vector<TrackBytes>& tracks,
                                     uint32_t headerLength = 6) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    uint8_t number[4];
    file.insert(file.end(), number, smf::putBig(number, headerLength, 4));
    file.insert(file.end(), number, smf::putBig(number, format, 2));
    file.insert(file.end(), number, smf::putBig(number, static_cast<uint32_t>(tracks.size()), 2));
    file.insert(file.end(), number, smf::putBig(number, division, 2));
    if (headerLength > 6) file.insert(file.end(), headerLength - 6, 0xEE);
    for (const TrackBytes& track : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        // Taken from the bytes collected, so a damaged track has to be made by changing the
        // finished file.
        file.insert(file.end(), number,
                    smf::putBig(number, static_cast<uint32_t>(track.bytes.size()), 4));
        file.insert(file.end(), track.bytes.begin(), track.bytes.end());
    }
    return file;
}
