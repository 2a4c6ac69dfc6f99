// Fuzz target: any bytes as a key table (first byte odd) or as the flat picture (even). A table
// is read and every mark drawn and taken away again; a picture is read and put on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/hooks.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "ui/graphics.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"

namespace {

struct Aborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool setUp() {
    // The inputs are written into a folder of this run, removed when it ends.
    static ScratchFolder scratch("piano-fuzz");
    if (!scratch.ok()) return false;
    // A damaged picture ends the program through the hook: here it ends one input.
    programHooks.abortProgram = [](const char* text) { throw Aborted(text); };
    startGraphics();
    return true;
}

void write(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    if (!ready || size == 0) return 0;
    if (data[0] & 1) {
        write("PIANO88.MRK", data + 1, size - 1);
        platform::DosFile file;
        if (!file.open("PIANO88.MRK", platform::DosFile::Mode::Read)) return 0;
        readKeyTable(file, pianoFiles.flatMarks);
        file.close();
        for (int note = 0; note < kTableNotes; ++note)
            drawKeyMark(note, pianoFiles.flatMarks, 10, 2, note % 6);
        for (int note = 0; note < kTableNotes; ++note) eraseKeyMark(note);
    } else {
        write("PIANO88.IMG", data + 1, size - 1);
        try {
            loadFlatPicture();
            pianoFiles.flatPicture.show();
        } catch (const Aborted&) {
        }
        pianoFiles.flatPicture.clear();
    }
    return 0;
}
