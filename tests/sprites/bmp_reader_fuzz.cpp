// Fuzz target: any bytes as a bitmap picture, read and drawn, and shown as the start-up logo.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "piano3d/bmp_picture.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"

namespace {

bool setUp() {
    // The inputs are written into a folder of this run, removed when it ends.
    static ScratchFolder scratch("bmp-fuzz");
    if (!scratch.ok()) return false;
    return platform::graphInit() == platform::grOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready) return 0;
    std::ofstream("LOGO.BMP", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::DosFile file;
    if (file.open("LOGO.BMP", platform::DosFile::Mode::Read)) {
        BmpPicture picture;
        if (readBmp(picture, file) == 1) {
            picture.originX = -3;
            picture.originY = 340;
            picture.transparent = 7;
            // Stay within a small corner: the drawing walks every pixel it is asked for.
            const int w = static_cast<int>(std::min<int32_t>(picture.pixelWidth, 48));
            const int h = static_cast<int>(std::min<int32_t>(picture.pixelHeight, 48));
            for (int order = 0; order < 5; ++order)
                drawBmpPart(picture, order, 1, w - 1, h - 1, order);
        }
    }
    file.close();
    showLogo();
    return 0;
}
