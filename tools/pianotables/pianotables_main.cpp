// Writes piano88.pnt, piano88.mrk and pianoV0.mrk to pianoV3.mrk into the folder given as the
// only argument. Needs no display: only the geometry of the keyboard models is computed. The
// host names are in lower case, which the program's DOS view shows as the names themselves.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "piano3d/key_positions.h"
#include "piano3d/piano_pictures.h"
#include "ui/graphics.h"

namespace {

bool writeTable(const std::string& folder, const char* name, const KeyPositionTable& table) {
    uint8_t bytes[kTableBytes];
    encodeTable(table, bytes);
    std::string path = folder + "/";
    for (const char* c = name; *c != '\0'; ++c)
        path += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), kTableBytes);
    out.close();
    if (!out) {
        std::fprintf(stderr, "pianotablegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pianotablegen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 0; i < kPictureCount; ++i) {
        const PianoPicture& picture = kPianoPictures[i];
        PianoModel model(picture.firstKey, picture.lastKey);
        setUpPictureModel(model, picture);
        const ScreenRect rect{picture.left, picture.top, screen.maxX, picture.bottom};
        KeyPositionTable table;
        computeMarkTable(model, rect, table);
        if (!writeTable(folder, picture.markFile, table)) return 1;
        if (i == kFlatPicture) {
            computePointTable(model, rect, table);
            if (!writeTable(folder, "piano88.pnt", table)) return 1;
        }
    }
    return 0;
}
