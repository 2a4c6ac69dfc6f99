/*
 * Holds the picture table, sets a model up from an entry and checks the stored image files.
 * pictureFileValid reads the start of a file and passes it to pictureRecordValid, which compares
 * it with the table entry and the current screen, so the screen size must be known before any
 * check.
 */
#include "piano3d/piano_pictures.h"

// The split index counts from the C that starts the model's array, not from firstKey: 33 in the
// second entry is note 12 + 33 = 45, where the model's own choice would be 35.
const PianoPicture kPianoPictures[kPictureCount] = {
    {"piano88.img", "piano88.mrk", 21, 108, 2.0f, -50.0f, -267.0f, -1, 0, 277, 335},
    {"pianoV0.img", "pianoV0.mrk", 21, 78, 5.0f, -34.0f, -220.0f, 33, 0, 238, 335},
    {"pianoV1.img", "pianoV1.mrk", 31, 88, -2.5f, -34.0f, -220.0f, -1, 0, 238, 335},
    {"pianoV2.img", "pianoV2.mrk", 43, 100, -2.5f, -34.0f, -220.0f, -1, 0, 238, 335},
    {"pianoV3.img", "pianoV3.mrk", 51, 108, -5.0f, -34.0f, -220.0f, 36, 0, 238, 335},
};

void setUpPictureModel(PianoModel& model, const PianoPicture& picture) {
    model.setCamera(picture.cameraX, picture.cameraY, picture.cameraZ);
    if (picture.splitIndex >= 0) model.setSplitIndex(picture.splitIndex);
    model.showNoteNames = 1;
    model.showFingers = 1;
}

#include <cstring>

#include "platform/dos.h"
#include "platform/surface.h"
#include "ui/graphics.h"

int pianoImagesPresent() {
    for (const PianoPicture& picture : kPianoPictures)
        if (!pictureFileValid(picture)) return 0;
    return 1;
}

namespace {

// Low byte first: the bytes 21 and 1 give 21 + 256 = 277.
int word(const uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}
int signedWord(const uint8_t* bytes) {
    return static_cast<int16_t>(word(bytes));
}

}  // namespace

bool pictureRecordValid(const PianoPicture& picture, int x1, int y1, int x2, int y2,
                        const void* image, unsigned size) {
    if (x1 != picture.left || y1 != picture.top || x2 != screen.maxX || y2 != picture.bottom)
        return false;
    // The null test must come before the image's header is read below.
    if (size != platform::imageSize(x1, y1, x2, y2) || image == nullptr) return false;
    // The image's own header must describe the same rectangle, since putting it back trusts it.
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    // The header stores differences, not pixel counts: rows 277 to 335 give 58, though they are 59
    // rows.
    return word(bytes) == x2 - x1 && word(bytes + 2) == y2 - y1;
}

int pictureFileValid(const PianoPicture& picture) {
    platform::DosFile file;
    if (!file.open(picture.imageFile, platform::DosFile::Mode::Read)) return 0;
    // Five words of record header, then the first four bytes of the image, which are all that
    // pictureRecordValid reads of it.
    uint8_t header[14];
    const bool whole = file.read(header, sizeof header) == sizeof header;
    const long length = file.size();
    file.close();
    if (!whole) return 0;
    const unsigned size = static_cast<unsigned>(word(header + 8));
    // The pixels are not read; the file length alone shows that they are there. A longer file
    // passes too.
    if (length < 10 + static_cast<long>(size)) return 0;
    return pictureRecordValid(picture, signedWord(header), signedWord(header + 2),
                              signedWord(header + 4), signedWord(header + 6), header + 10, size)
               ? 1
               : 0;
}
