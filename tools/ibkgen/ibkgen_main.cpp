// ibkgen PATCHES OUTPUT: makes the Sound Blaster instrument bank from our patch definitions.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/ibkgen/ibk_bank.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ibkgen PATCHES OUTPUT\n");
        // Status 2 marks a wrong call; the failures below return 1.
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "ibkgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::array<IbkInstrument, 128> bank;
    std::string error;
    // Parsing finishes before the output is opened, so bad definitions leave an existing bank
    // untouched.
    if (!parsePatches(text.str(), bank, error)) {
        std::fprintf(stderr, "ibkgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> image = ibkImage(bank);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    // Data may still sit in the stream's buffer, so a write error may show only at the flush. The
    // incomplete file is then removed.
    if (!out.flush()) {
        std::fprintf(stderr, "ibkgen: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
