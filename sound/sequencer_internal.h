// What the sequencer's files share among themselves.
#pragma once

#include "platform/machine.h"

namespace sequencer_internal {
// Interrupt 8 as it was before playing; the handler passes every interrupt on to it.
extern platform::FarVector previousTimerVector;
}  // namespace sequencer_internal
