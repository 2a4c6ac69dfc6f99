// A 16-bit stereo PCM WAV file written as the mixer renders; the sizes in the header are
// filled in at close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
  public:
    ~WavWriter() { close(); }
    bool open(const std::string& path, int rate);
    void write(const int16_t* frames, int count);
    void close();

  private:
    std::FILE* file_ = nullptr;
    uint32_t dataBytes_ = 0;
    int rate_ = 44100;
};

}  // namespace platform
