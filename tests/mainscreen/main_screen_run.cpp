/*
 * Gives the main-screen tests their run folders, their song bytes and their pixel comparisons. A
 * folder from preparedRunner already holds the pictures, copied from a single installer run that
 * all tests of the process share. A test writes a song built by songFile into it with writeBytes,
 * runs a script there, and loads the resulting PNG with readSnapshot. The Snapshot methods then
 * read that image as tightly packed RGB rows.
 */
#include "tests/mainscreen/main_screen_run.h"

#include <png.h>

#include <fstream>
#include <sstream>

const char* const kStartUp = "wait 4000\n";

// Returns 0xRRGGBB. The point must lie inside the image, as the index is used as it comes: at
// width 640, (2, 1) reads from byte (640 + 2) * 3 = 1926.
uint32_t Snapshot::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
}

// Both corners belong to the rectangle, so x 2 to 77 covers 76 columns.
int Snapshot::count(int x1, int y1, int x2, int y2, uint32_t colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

// Compares equal coordinates, each image indexed by its own width; both must contain the
// rectangle.
bool Snapshot::sameAs(const Snapshot& other, int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) != other.at(x, y)) return false;
    return true;
}

Snapshot readSnapshot(const std::filesystem::path& path) {
    Snapshot s;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return s;
    // The format has to be set before PNG_IMAGE_SIZE, which derives the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    s.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which at() relies on.
    if (png_image_finish_read(&image, nullptr, s.rgb.data(), 0, nullptr) == 0) return Snapshot{};
    s.width = static_cast<int>(image.width);
    s.height = static_cast<int>(image.height);
    return s;
}

std::string typed(const std::string& text) {
    std::string lines;
    for (char c : text) lines += std::string("type ") + c + "\nwait 30\n";
    return lines;
}

namespace {

void word(std::string& out, int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string songFile(const std::vector<std::vector<TrebleNote>>& measures, int16_t trebleChannel) {
    std::string out = "<<KORVAV1.1>>\n";
    word(out, static_cast<int16_t>(measures.size()));
    for (int16_t setting : {int16_t{100}, trebleChannel, int16_t{2}, int16_t{100}, int16_t{100},
                            int16_t{1}, int16_t{1}})
        word(out, setting);
    word(out, 1);
    for (std::size_t m = 0; m < measures.size(); ++m) {
        const bool last = m + 1 == measures.size();
        // The explicit length keeps the leading zero byte, where a plain literal would end.
        out += std::string("\0\4\4", 3);  // key C, 4/4
        out += last ? '\0' : '\1';        // open, or a single bar line
        out += std::string("\1\0", 2);    // empty lyric
        word(out, -1);
        word(out, static_cast<int16_t>(measures[m].size() + 1));
        for (const TrebleNote& n : measures[m]) {
            word(out, 1);
            out += static_cast<char>(n.pitch);
            out += '\5';  // quarter
            out += static_cast<char>(n.step);
            out += '\0';
            out += static_cast<char>(n.tie ? 0x20 : 0);
            word(out, 1);  // octave 1: from middle C
            word(out, 0);  // no bass notes
            out += '\0';
        }
        word(out, 0);
        word(out, 0);
        out += '\0';
    }
    return out;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// program runs.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

bool isPicture(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".img";
}

// The pictures the installer makes on a first run, made once for all tests of the program.
const std::filesystem::path& pictureFolder() {
    // Later copies rely on this folder staying on disk after its runner is gone.
    static std::filesystem::path folder = [] {
        KorvaRunner first("mainscreen-pictures");
        // Any key lets the installer go on; the run then ends.
        first.run({}, "wait 4000\nkey Space\nwait 1000\nend\n");
        return first.folder();
    }();
    return folder;
}

}  // namespace

KorvaRunner preparedRunner(const std::string& name) {
    const std::filesystem::path& pictures = pictureFolder();
    KorvaRunner runner(name);
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        if (isPicture(entry.path()))
            std::filesystem::copy(entry.path(), runner.folder() / entry.path().filename());
    return runner;
}
