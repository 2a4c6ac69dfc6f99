/*
 * Writes a 44-byte header with a data size of zero, appends samples while counting their bytes,
 * then returns to the start at close to put in the final sizes. Bytes are laid out by hand in
 * little-endian order, which WAV needs whatever the host's own order is. The calls go open, write
 * as often as needed, then close.
 */
#include "platform/host/audio/wav_writer.h"

namespace platform {
namespace {

void put32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(unsigned char* at, uint16_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}

void header(unsigned char* h, int rate, uint32_t dataBytes) {
    const char* tags = "RIFF----WAVEfmt ";
    for (int i = 0; i < 16; ++i) h[i] = static_cast<unsigned char>(tags[i]);
    // The RIFF size leaves out the file's first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(h + 4, 36 + dataBytes);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);  // stereo
    put32(h + 24, static_cast<uint32_t>(rate));
    put32(h + 28, static_cast<uint32_t>(rate) * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::open(const std::string& path, int rate) {
    // Finishes a recording that is still open, so its header gets its sizes before file_ is
    // reused.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    unsigned char h[44];
    rate_ = rate;
    header(h, rate, 0);
    dataBytes_ = 0;
    return std::fwrite(h, 1, sizeof h, file_) == sizeof h;
}

void WavWriter::write(const int16_t* frames, int count) {
    if (!file_ || count <= 0) return;
    unsigned char buffer[4 * 512];
    while (count > 0) {
        // The buffer holds 512 frames, so 1000 frames go out as 512 and then 488.
        int n = count < 512 ? count : 512;
        for (int i = 0; i < n * 2; ++i) put16(buffer + 2 * i, static_cast<uint16_t>(frames[i]));
        std::fwrite(buffer, 1, static_cast<size_t>(n) * 4, file_);
        dataBytes_ += static_cast<uint32_t>(n) * 4;
        frames += n * 2;
        count -= n;
    }
}

void WavWriter::close() {
    if (!file_) return;
    unsigned char h[44];
    header(h, rate_, dataBytes_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace platform
