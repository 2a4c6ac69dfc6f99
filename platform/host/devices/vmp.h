// The Voyetra VMP resident MIDI driver on interrupt 7Fh (AX = 564Dh, BH = C1h, function in BL),
// sending to the host's MIDI output.
#pragma once

namespace platform {

void installVmp(bool present);
bool vmpInstalled();

}  // namespace platform
