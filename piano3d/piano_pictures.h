// The five stored keyboard pictures: which keys each shows, from where, and the screen
// rectangle it covers. The installer renders them and the keyboard view puts them back.
#pragma once

#include <cstdint>

#include "piano3d/piano_model.h"

constexpr int kPictureCount = 5;
constexpr int kFlatPicture = 0;  // piano88; views 0 to 3 follow

struct PianoPicture {
    const char* imageFile;
    const char* markFile;
    int16_t firstKey, lastKey;
    float cameraX, cameraY, cameraZ;
    int16_t splitIndex;         // -1 keeps the model's own
    int16_t left, top, bottom;  // the rectangle runs to maxX
};

extern const PianoPicture kPianoPictures[kPictureCount];

// The picture of view k (0..3).
inline const PianoPicture& viewPicture(int view) {
    return kPianoPictures[1 + view];
}

// Sets a model up for its picture: camera, split index, note names and finger numbers shown.
void setUpPictureModel(PianoModel& model, const PianoPicture& picture);

// 1 when all five picture files can be opened for reading, else 0 (stops at the first missing).
int pianoImagesPresent();

// 1 when the picture file holds one whole record of the picture's rectangle (the rectangle,
// the image size of that rectangle and all its bytes); a damaged file counts as missing.
int pictureFileValid(const PianoPicture& picture);
// The same check on a record already read.
bool pictureRecordValid(const PianoPicture& picture, int x1, int y1, int x2, int y2,
                        const void* image, unsigned size);
