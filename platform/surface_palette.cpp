// The 16 palette registers and the 6-bit colour values they hold.
#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

void setPalette(int entry, int egaValue) {
    if (entry < 0 || entry > 15 || egaValue < 0 || egaValue > 63) return fail(grError);
    state().palette[entry] = static_cast<uint8_t>(egaValue);
    ++state().paletteVersion;
}

int getPalette(int entry) {
    if (entry < 0 || entry > 15) {
        fail(grError);
        return 0;
    }
    return state().palette[entry];
}

// Bits 0-2 add two thirds of blue, green, red; bits 3-5 add one third.
uint32_t egaToRgb(int egaValue) {
    uint32_t rgb = 0;
    for (int component = 0; component < 3; ++component) {  // blue, green, red
        uint32_t level = 0;
        if (egaValue & (1 << component)) level += 0xAA;
        if (egaValue & (8 << component)) level += 0x55;
        rgb |= level << (8 * component);
    }
    return rgb;
}

uint32_t paletteRgb(int entry) {
    if (entry < 0 || entry > 15) return 0;
    return egaToRgb(state().palette[entry]);
}

}  // namespace platform
