/*
 * Fills and empties the shared pianoFiles from files in the current folder. loadPianoTables comes
 * first, because the installer is handed the models it builds and the view loaders follow the
 * currentView it sets. A file that cannot be opened goes to abortProgram with the caller's
 * message. Pictures pass through readPicture, whose result has to be read together with
 * farAllocFailed.
 */
#include "views/piano_files.h"

#include <new>

#include "core/far_list.h"
#include "core/hooks.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "platform/dos.h"
#include "ui/graphics.h"

PianoFiles pianoFiles;

namespace {

void openOrAbort(platform::DosFile& file, const char* name, const char* failure) {
    if (!file.open(name, platform::DosFile::Mode::Read)) abortProgram(failure);
}

// Reads the first record of a picture file into the area; false when the record is damaged.
// A far allocation failure leaves the area empty and farAllocFailed raised.
bool readPicture(ScreenArea& area, const PianoPicture& picture, const char* openFailure) {
    platform::DosFile file;
    openOrAbort(file, picture.imageFile, openFailure);
    const bool read = readScreenArea(area, file);
    file.close();
    // A memory shortage returns true, so that false means damage alone. Callers therefore test
    // farAllocFailed as well as the result.
    if (!read) return farAllocFailed != 0;
    return pictureRecordValid(picture, area.x1, area.y1, area.x2, area.y2, area.block().data,
                              area.block().size);
}

void damagedPicture(ScreenArea& area, const char* message) {
    area.adoptImage(nullptr, 0);
    abortProgram(message);
}

}  // namespace

void readKeyTable(platform::DosFile& file, KeyPositionTable& table) {
    uint8_t bytes[kTableBytes];
    const std::size_t got = file.read(bytes, sizeof bytes);
    // Two 0xFF bytes decode to -1, so entries beyond the end of a short file come out as missing
    // keys.
    for (std::size_t i = got; i < sizeof bytes; ++i) bytes[i] = 0xFF;  // -1: no key
    decodeTable(bytes, table);
    // One bad coordinate resets the whole entry. The limits are inclusive and come from screen,
    // which must be set up before a table is read.
    for (KeyPosition& p : table.entry)
        if (p.x < 0 || p.y < 0 || p.x > screen.maxX || p.y > screen.maxY) p = KeyPosition{};
}

void loadPianoTables() {
    platform::DosFile file;
    openOrAbort(file, "piano88.pnt", "Error opening file piano88.pnt. Program aborted.");
    readKeyTable(file, pianoFiles.pointTable);
    file.close();
    openOrAbort(file, "piano88.mrk", "Error opening file piano88.mrk. Program aborted.");
    readKeyTable(file, pianoFiles.flatMarks);
    file.close();

    // Models are stored at their picture's index, which fullModel and viewModel rely on. The
    // pointers are overwritten without a delete, so a repeated call belongs after freePianoData.
    for (int i = 0; i < kPictureCount; ++i) {
        const PianoPicture& picture = kPianoPictures[i];
        PianoModel* model = new (std::nothrow) PianoModel(picture.firstKey, picture.lastKey);
        requireMemory(model);
        setUpPictureModel(*model, picture);
        pianoFiles.models[i] = model;
    }
    // Set before loadViewMarks, which picks its file by currentView.
    pianoFiles.currentView = 1;
    loadViewMarks();
    setKeyboardColours();
}

void loadViewMarks() {
    platform::DosFile file;
    openOrAbort(file, viewPicture(pianoFiles.currentView).markFile,
                "Error opening file pianoVx.mrk. Program aborted.");
    readKeyTable(file, pianoFiles.viewMarks);
    file.close();
}

void installMissingPictures() {
    installPianoImages(pianoFiles.models);
}

void loadFlatPicture() {
    ScreenArea& area = pianoFiles.flatPicture;
    const bool valid = readPicture(area, kPianoPictures[kFlatPicture],
                                   "Error opening file piano88.img. Program aborted.");
    // Tested before valid, since readPicture reports true when memory ran out.
    if (farAllocFailed) abortProgram("Not enough memory for piano88.img");
    if (!valid) damagedPicture(area, "Error reading file piano88.img. Program aborted.");
}

void loadViewPicture() {
    ScreenArea& area = pianoFiles.viewPicture;
    const bool valid = readPicture(area, viewPicture(pianoFiles.currentView),
                                   "Error opening file pianoVx.img. Program aborted.");
    // Unlike the flat picture, a shortage here is survivable: the flag goes false and the caller
    // carries on without the view picture.
    if (farAllocFailed) {
        pianoFiles.viewPictureLoaded = false;
        return;
    }
    if (!valid) damagedPicture(area, "Error reading file pianoVx.img. Program aborted.");
    pianoFiles.viewPictureLoaded = true;
}

void freeViewPicture() {
    pianoFiles.viewPicture.adoptImage(nullptr, 0);
    pianoFiles.viewPictureLoaded = false;
}

void freePianoData() {
    for (PianoModel*& model : pianoFiles.models) {
        delete model;
        // Nulling the pointers makes a second call harmless, as deleting null does nothing.
        model = nullptr;
    }
    pianoFiles.flatPicture.clear();
    freeViewPicture();
    for (ScreenArea& area : pianoFiles.markSave) area.clear();
}
