#include "tests/toolkit/toolkit_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/events.h"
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

std::string ToolkitSession::snapshotPath(const std::string& name) {
    // A picture left by an earlier run must not stand in for one this run failed to write.
    const std::filesystem::path path = snapshotFolder / (name + ".png");
    std::error_code error;
    std::filesystem::remove(path, error);
    return path.string();
}

void ToolkitSession::paintScreen(int colour) {
    platform::setFillStyle(platform::SOLID_FILL, colour);
    platform::bar(0, 0, 639, 349);
}
