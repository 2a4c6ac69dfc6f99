// Proof sheets of the keyboard pictures, written as PNG files into the folder given as the only
// argument: the five pictures as the installer stores them (read back from their files), the
// flat and one 3D keyboard with a chord pressed in both drawing styles, and every mark of the
// flat mark table at once. Runs without a display.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "piano3d/draw_keys.h"
#include "piano3d/key_positions.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "piano3d/piano_pictures.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/screen_area.h"

namespace {

std::string outputFolder;

bool snapshot(const std::string& name) {
    const std::string path = outputFolder + "/" + name;
    if (!platform::writeSnapshot(path.c_str())) {
        std::fprintf(stderr, "pianoproof: cannot write %s: %s\n", path.c_str(),
                     platform::displayError());
        return false;
    }
    return true;
}

void clearBothPages() {
    for (int page : {1, 0}) {
        platform::setActivePage(page);
        platform::clearPage();
    }
}

// Renders, stores and reads back one picture, then shows it on a cleared page 0.
bool storedPicture(PianoModel& model, const PianoPicture& picture) {
    platform::dosDelete(picture.imageFile);
    clearBothPages();
    renderPianoPicture(model, picture);
    if (!storePianoPicture(picture)) return false;
    clearBothPages();
    platform::DosFile file;
    if (!file.open(picture.imageFile, platform::DosFile::Mode::Read)) return false;
    ScreenArea area;
    const bool read = readScreenArea(area, file);
    file.close();
    if (!read) return false;
    area.show();
    return true;
}

// The C major chord in the treble (C5 E5 G5 with fingers 1 3 5) and a C in the bass (C3).
void pressChord(PianoModel& model) {
    releaseAllKeys(model);
    setKeyState(model, 72, 1, 0, 1, 0);
    setKeyState(model, 76, 1, 0, 3, 0);
    setKeyState(model, 79, 1, 0, 5, 0);
    setKeyState(model, 48, 1, 1, 5, 0);
    setKeyState(model, 55, 1, 1, 0, 1);  // a held G3 in the bass
}

bool pressedPictures(PianoModel& model, const PianoPicture& picture, const char* name) {
    for (int style = 0; style < 2; ++style) {
        clearBothPages();
        releaseAllKeys(model);
        drawPressedIn3D = 1;
        renderPianoPicture(model, picture);
        pressChord(model);
        drawPressedIn3D = static_cast<int16_t>(style);
        if (style)
            drawKeysAroundPressed(model, -1, -1);
        else
            drawPressedFlat(model);
        const std::string file =
            std::string("piano_pressed_") + name + (style ? "_3d.png" : "_flat.png");
        if (!snapshot(file)) return false;
    }
    releaseAllKeys(model);
    return true;
}

bool allMarks(PianoModel& model, const PianoPicture& picture) {
    clearBothPages();
    drawPressedIn3D = 1;
    renderPianoPicture(model, picture);
    KeyPositionTable marks;
    computeMarkTable(model, {picture.left, picture.top, screen.maxX, picture.bottom}, marks);
    for (int note = 0; note < kTableNotes; ++note) {
        const KeyPosition p = marks.entry[note];
        if (p.x < 0) continue;
        platform::setFillStyle(platform::SOLID_FILL, isWhiteNote(note) ? 10 : 11);
        platform::setColour(isWhiteNote(note) ? 2 : 3);
        platform::bar3d(p.x - kMarkLeft, p.y - kMarkUp, p.x + kMarkRight, p.y + kMarkDown, 0,
                        false);
    }
    KeyPositionTable points;
    computePointTable(model, {picture.left, picture.top, screen.maxX, picture.bottom}, points);
    for (int note = 60; note <= 61; ++note) {
        const KeyPosition p = points.entry[note];
        platform::setColour(13);
        platform::rectangle(p.x, p.y, p.x + kPointerSize - 1, p.y + kPointerSize - 1);
    }
    return snapshot("piano88_marks.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pianoproof OUTPUT_FOLDER\n");
        return 2;
    }
    outputFolder = std::filesystem::absolute(argv[1]).string();
    platform::setMachineSetting(&platform::MachineSettings::video, "headless");
    // The pictures are stored in a scratch folder, as the installer stores them.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("korva-pianoproof-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    if (chdir(scratch.c_str()) != 0) return 1;

    startGraphics();
    applyProgramPalette();
    setKeyboardColours();
    PianoModel* models[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i) {
        models[i] = new PianoModel(kPianoPictures[i].firstKey, kPianoPictures[i].lastKey);
        setUpPictureModel(*models[i], kPianoPictures[i]);
    }
    bool ok = true;
    drawPressedIn3D = 1;
    for (int i = 0; i < kPictureCount && ok; ++i) {
        const PianoPicture& picture = kPianoPictures[i];
        ok = storedPicture(*models[i], picture);
        if (!ok) std::fprintf(stderr, "pianoproof: cannot store %s\n", picture.imageFile);
        const std::string name = std::string(picture.imageFile, 7) + ".png";
        ok = ok && snapshot(name);
    }
    ok = ok && pressedPictures(*models[kFlatPicture], kPianoPictures[kFlatPicture], "piano88");
    ok = ok && pressedPictures(*models[2], kPianoPictures[2], "pianoV1");
    ok = ok && allMarks(*models[kFlatPicture], kPianoPictures[kFlatPicture]);
    for (PianoModel* model : models) delete model;
    endGraphics();
    if (chdir("/") == 0) std::filesystem::remove_all(scratch);
    return ok ? 0 : 1;
}
