// The General MIDI wavetable synthesiser (FluidSynth with a SoundFont) as a voice of the mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class WavetableSynth {
  public:
    ~WavetableSynth();
    // Loads the SoundFont; false when the file is missing or not a SoundFont.
    bool open(const std::string& soundFont);
    void close();
    bool isOpen() const { return synth_ != nullptr; }
    // One complete MIDI message (channel messages; system exclusive passed on).
    void message(const uint8_t* bytes, std::size_t count);
    // Every sounding note released as a key release would, so that it decays naturally.
    void releaseAll();
    // Every voice cut at once (the device closing).
    void allSoundOff();
    // Voices sounding now (tests, benchmarks).
    int activeVoices();

  private:
    struct Source;
    void* settings_ = nullptr;
    void* synth_ = nullptr;
    Source* source_ = nullptr;
};

WavetableSynth& wavetableSynth();

}  // namespace platform
