// Fuzz target: any bytes as a sprite file, read record by record, loaded by number and drawn.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/hooks.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "ui/sprite.h"

namespace {

void quiet(const char*) {}

bool setUp() {
    // The inputs are written into a folder of this run, removed when it ends.
    static ScratchFolder scratch("sprite-fuzz");
    if (!scratch.ok()) return false;
    programHooks.showMessage = quiet;
    return platform::graphInit() == platform::grOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready) return 0;
    std::ofstream("FUZZ.SPR", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::DosFile file;
    if (file.open("FUZZ.SPR", platform::DosFile::Mode::Read) && readSpriteFileId(file)) {
        Sprite sprite;
        sprite.dy = -24;
        for (int i = 0; i < 64 && readNextSprite(sprite, file) == SpriteRead::Loaded; ++i) {
            Sprite copy = sprite;
            drawSprite(copy, 600, 330, 15, i % 2);
        }
    }
    file.close();
    const int number = size > 11 ? data[11] % 8 : 0;
    Sprite loaded;
    loadSprite(loaded, "FUZZ.SPR", number, false);
    drawSprite(loaded, -5, -5, 9, kSpriteXor);
    return 0;
}
