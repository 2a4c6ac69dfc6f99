#include "tests/toolkit/toolkit_session.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "ui/dialog.h"
#include "ui/graphics.h"

namespace {
// Snapshots go beside the tests' working folder, whatever folder a test moves into.
std::filesystem::path snapshotFolder;
}  // namespace

void ToolkitSession::SetUp() {
    platform::setClockMode(platform::ClockMode::Virtual);
    // A box still waiting after its script ended would otherwise wait for ever.
    platform::setQuitHandler([](platform::QuitReason) {
        std::fputs("a box is still waiting after its script ended\n", stderr);
        std::_Exit(1);
    });
    startGraphics();
    platform::biosClearKeys();
    buildDialogButtons();
    snapshotFolder = std::filesystem::current_path() / "toolkit-snapshots";
    std::filesystem::create_directories(snapshotFolder);
}

void ToolkitSession::TearDown() {
    endGraphics();
}

void ToolkitSession::play(const std::vector<std::string>& lines) {
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    std::string error;
    ASSERT_TRUE(platform::loadScript(script, error)) << error;
}

std::vector<std::string> ToolkitSession::keys(const std::vector<std::string>& names) {
    std::vector<std::string> lines{"wait 30"};
    for (const std::string& name : names) {
        lines.push_back("key " + name);
        lines.push_back("wait 30");
    }
    return lines;
}

std::string ToolkitSession::snapshotPath(const std::string& name) {
    return (snapshotFolder / (name + ".png")).string();
}

void ToolkitSession::paintScreen(int colour) {
    platform::setFillStyle(platform::SOLID_FILL, colour);
    platform::bar(0, 0, 639, 349);
}

bool Snapshot::load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb_.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) return false;
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
}

int Snapshot::colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    const unsigned char* p = &rgb_[3 * (static_cast<std::size_t>(y) * width_ + x)];
    const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    for (int c = 0; c < 16; ++c)
        if (platform::paletteRgb(c) == rgb) return c;
    return -1;
}

int Snapshot::count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += colourAt(x, y) == colour;
    return n;
}
