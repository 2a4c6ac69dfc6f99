// spritec: compiles sprite art kept as text into a sprite file.
// Usage: spritec OUTPUT.spr RECORD-COUNT ART.txt
// The record count is checked so that a picture added or lost in the art fails the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/spritec/sprite_art.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: spritec OUTPUT.spr RECORD-COUNT ART.txt\n");
        return 2;
    }
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "spritec: cannot read %s\n", argv[3]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<spritec::SpriteArt> sprites;
    std::string error;
    if (!spritec::parseSpriteArt(text, sprites, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
        return 1;
    }
    const long expected = std::strtol(argv[2], nullptr, 10);
    if (static_cast<long>(sprites.size()) != expected) {
        std::fprintf(stderr, "%s: %zu sprites, expected %ld\n", argv[3], sprites.size(), expected);
        return 1;
    }
    for (const auto& s : sprites) {
        if (s.rows.size() > 255 * 8 || (!s.rows.empty() && s.rows[0].size() > 255 * 8)) {
            std::fprintf(stderr, "%s:%d: sprite too large\n", argv[3], s.line);
            return 1;
        }
    }
    auto bytes = spritec::encodeSpriteFile(sprites);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "spritec: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
