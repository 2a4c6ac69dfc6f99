// The OPL2 FM synthesiser chip, emulated, as a voice of the audio mixer.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class OplChip {
  public:
    OplChip();
    ~OplChip();
    // Writes a register, heard at the machine time of the write (writes inside one MixerChange
    // land at the same sample).
    void write(int reg, int value);
    void reset();

  private:
    struct Voice;
    std::unique_ptr<Voice> voice_;
};

// The one chip of the machine (on the Sound Blaster).
OplChip& oplChip();

}  // namespace platform
