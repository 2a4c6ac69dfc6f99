/*
 * Creates the keyboard picture files with the user's consent. For each picture it draws the keys
 * on page 1, shows them on page 0, then saves page 1's rectangle to disk, so rendering must come
 * before storing and page 1 must stay untouched in between. Keys typed meanwhile are noticed
 * between these steps and lead to a question about aborting. A refusal or a failure deletes all
 * the files and ends the program, so a partial set is not left as the result.
 */
#include "piano3d/piano_installer.h"

#include <cstring>
#include <string>

#include "core/far_list.h"
#include "core/hooks.h"
#include "piano3d/draw_keys.h"
#include "piano3d/keyboard_colours.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/screen_area.h"

namespace {

constexpr int kTextX = 120;
constexpr int kPromptY = 170;
constexpr int kViewLineY = 238;

// Tries every name and ignores the results, so files that do not exist do no harm.
void deleteAllPictures() {
    for (const PianoPicture& picture : kPianoPictures) platform::dosDelete(picture.imageFile);
}

[[noreturn]] void abortInstallation() {
    // The files must go first, since abortProgram does not come back.
    deleteAllPictures();
    abortProgram("Installation aborted.");
}

void drawInstallationScreen() {
    platform::setActivePage(0);
    platform::clearPage();
    platform::setFillStyle(platform::SOLID_FILL, 9);
    platform::bar(0, 0, screen.maxX, screen.maxY);
    platform::setFillStyle(platform::SOLID_FILL, 8);
    // The shadow: the panel drawn next, moved 20 pixels right and down.
    platform::bar(120, 70, 570, 220);
    platform::setFillStyle(platform::SOLID_FILL, 7);
    platform::setColour(15);
    platform::bar3d(100, 50, 550, 200, 0, false);
    drawText(kTextX, 60, "KORVA 3D Piano Installation", 1, 7, false);
    drawText(kTextX, 100, "KORVA Piano Images have not been detected!", 8, 7, false);
    drawText(kTextX, 110, "This installation program will create the 3D piano", 8, 7, false);
    drawText(kTextX, 120, "images necessary to run KORVA successfully.", 8, 7, false);
    drawText(kTextX, 130, "145K bytes of disk space is required.", 8, 7, false);
}

// Asks whether to abort; true only for Y.
bool confirmAbort() {
    static const char kQuestion[] = "Abort Installation (Y/N): ";
    ScreenArea saved;
    saved.setRect(200, 80, 460, 140);
    if (!saved.hasImage()) farAllocFailed = 0;  // the line prompt stands in for the box
    // Drops the key that brought up the question; otherwise it would be taken as the answer.
    flushKeys();
    bool yes;
    if (saved.hasImage()) {
        platform::setFillStyle(platform::SOLID_FILL, 8);
        platform::bar(210, 90, 460, 140);
        platform::setFillStyle(platform::SOLID_FILL, 4);
        platform::setColour(15);
        platform::bar3d(200, 80, 450, 130, 0, false);
        const KeyResult answer = promptAt(220, 100, kQuestion, nullptr, 15, 4, false);
        yes = answer.kind == kKeyCharacter && answer.code == 'Y';
    } else {
        yes = !askLineYesNo(kQuestion);
    }
    saved.show();
    return yes;
}

bool abortRequested() {
    // With no key waiting this returns at once and asks nothing.
    return platform::biosKeyAvailable() && confirmAbort();
}

// Renders and stores one picture; false when it failed or the user aborted.
bool createPicture(PianoModel& model, const PianoPicture& picture) {
    // Fifty spaces wipe the prompt or the previous file name, which may be longer than the new
    // text.
    drawText(kTextX, kPromptY, std::string(50, ' ').c_str(), 15, 7, false);
    const std::string creating = std::string("Creating ") + picture.imageFile + "...";
    drawText(kTextX, kPromptY, creating.c_str(), 15, 7, false);
    renderPianoPicture(model, picture);
    if (abortRequested()) return false;
    if (!storePianoPicture(picture)) {
        const std::string message = std::string("Installation Error: Cannot create ") +
                                    picture.imageFile + ". Hit <Enter>.";
        showLineMessage(message.c_str());
        return false;
    }
    // An abort here comes after the file is written; the caller deletes it along with the others.
    return !abortRequested();
}

// Low byte first: 639 is 0x027F and is stored as 7F 02.
void putWord(uint8_t* out, int value) {
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

void renderPianoPicture(PianoModel& model, const PianoPicture& picture) {
    // Drawing happens on page 1, so page 0 receives the finished picture in one copy.
    platform::setActivePage(1);
    platform::setFillStyle(platform::SOLID_FILL, keyboardBackground);
    platform::bar(picture.left, picture.top, screen.maxX, picture.bottom);
    // Only pictures starting at this row get a dividing line along their top.
    if (picture.top == kViewLineY) {
        platform::setLineStyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
        platform::setColour(8);
        platform::line(0, kViewLineY, screen.maxX, kViewLineY);
    }
    drawKeys(model, -1, -1);
    platform::setActivePage(0);
    copyPageRect(picture.left, picture.top, screen.maxX + 1, picture.bottom, PageCopy::ToPage0,
                 true);
}

bool storePianoPicture(const PianoPicture& picture) {
    platform::DosFile file;
    // Append mode adds to a file that is already there, so a single record depends on the caller
    // deleting the old file first.
    if (!file.open(picture.imageFile, platform::DosFile::Mode::Append)) return false;
    const unsigned size =
        platform::imageSize(picture.left, picture.top, screen.maxX, picture.bottom);
    // The upper limit keeps the size within the header's 16-bit word.
    if (size == 0 || size >= 0xFFFF) {
        platform::graphResult();
        file.close();
        return false;
    }
    void* buffer = platform::farMalloc(size);
    if (!checkFar(buffer)) {
        farAllocFailed = 0;  // reported as a failed file, not as a memory shortage
        file.close();
        return false;
    }
    platform::setActivePage(1);
    // Reads the pixels from page 1, where renderPianoPicture left them, and then makes page 0
    // active again for the messages and prompts.
    platform::getImage(picture.left, picture.top, screen.maxX, picture.bottom, buffer);
    platform::setActivePage(0);
    uint8_t header[10];
    putWord(header, picture.left);
    putWord(header + 2, picture.top);
    putWord(header + 4, screen.maxX);
    putWord(header + 6, picture.bottom);
    putWord(header + 8, static_cast<int>(size));
    // Ten bytes of header, then the pixels; a short count from either write makes the result
    // false, and a failed header skips the pixels.
    bool ok = file.write(header, sizeof header) == sizeof header;
    ok = ok && file.write(buffer, size) == size;
    platform::farFree(buffer);
    // close stands before ok so that it runs even after a failed write, and its own failure counts
    // too.
    ok = file.close() && ok;
    return ok;
}

void installPianoImages(PianoModel* const models[kPictureCount]) {
    if (pianoImagesPresent()) return;
    // The pictures are made with the 3D style switched on. The user's setting comes back only at
    // the normal end, as the abort paths never return.
    const int16_t savedStyle = drawPressedIn3D;
    drawPressedIn3D = 1;
    drawInstallationScreen();
    const KeyResult answer = promptAt(
        kTextX, kPromptY, "Press any key to proceed or <Escape> to abort: ", nullptr, 15, 7, false);
    // Escape deletes what is there too, so that the next start installs all five afresh.
    if (answer.kind == kKeyCharacter && answer.code == kKeyEscape) abortInstallation();
    // Needed because storing appends: a leftover file would end up with two records.
    deleteAllPictures();
    for (int i = 0; i < kPictureCount; ++i)
        if (!createPicture(*models[i], kPianoPictures[i])) abortInstallation();
    drawPressedIn3D = savedStyle;
}
