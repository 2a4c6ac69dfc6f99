/*
 * Finds where each key lies on the screen by posing the model's own boxes as if at rest and
 * projecting their top faces. Both table builders take a face from restingTopFace, derive a box
 * from it and keep the position only if the box fits the picture. The last two functions turn a
 * table into bytes and back. Building a table leaves the shared boxes in the pose of the last keys
 * measured.
 */
#include "piano3d/key_positions.h"

#include <algorithm>
#include <cmath>

#include "piano3d/key_pose.h"

namespace {

// The top face of one key part at rest: its unrounded centre and its highest screen row. For
// a whole end key the centre is taken over its back part, as for every other key.
struct TopFace {
    ScreenPointF centre;
    int minY;
};

TopFace restingTopFace(PianoModel& model, int index, bool asTop) {
    // Works on a copy with the press cleared, so a key now shown pressed gives the same position
    // and the model's key state stays as it was.
    KeyState rest = model.keys[index];
    rest.pressed = 0;
    const KeyShape shape = shapeFor(model, index, asTop);
    Box& box = model.shapes[shape];
    const float tilt = poseKey(model, box, rest, asTop, KeyDrawStyle::Full3D);
    placeKey(model, shape, index, tilt);
    ModelPoint c[8];
    box.corners(c);
    const Face top = box.face(kSidePlusY, c);
    TopFace result{faceCentre(top), top.corner[0].screenY};
    if (shape == kShapeWholeKey) {
        // At rest the whole key's centre is at z = cz - backDepth * u. Going back by frontDepth *
        // u reaches cz - depth, where the other back parts are centred.
        const float u = model.unit();
        const ModelPoint backCentre(0.0f, box.halfSize[1] * box.scaleFactor[1],
                                    -static_cast<float>(model.frontDepth) * u, &box);
        result.centre = projectView(backCentre.view[0], backCentre.view[1], backCentre.view[2]);
    }
    // Rows grow downward, so the smallest value is the highest corner.
    for (const ModelPoint& p : top.corner) result.minY = std::min<int>(result.minY, p.screenY);
    return result;
}

bool inside(const ScreenRect& r, int x1, int y1, int x2, int y2) {
    return x1 >= r.left && x2 <= r.right && y1 >= r.top && y2 <= r.bottom;
}

}  // namespace

void computeMarkTable(PianoModel& model, const ScreenRect& picture, KeyPositionTable& table) {
    // Sets every entry to -1, which notes skipped below then keep. The model's notes must lie in 0
    // to 127, as they index the table directly.
    table = KeyPositionTable{};
    for (int note = model.firstKey; note <= model.lastKey; ++note) {
        const int index = model.indexOf(note);
        const TopFace face = restingTopFace(model, index, model.keys[index].white != 0);
        // The box spans x - 3 .. x + 5: its middle column is x + 1.
        const int x = nearestPixel(face.centre.x) - 1;
        const int y = nearestPixel(face.centre.y);
        // With a picture starting at column 0, x = 2 is refused because the mark would begin at
        // -1.
        if (!inside(picture, x - kMarkLeft, y - kMarkUp, x + kMarkRight, y + kMarkDown)) continue;
        table.entry[note] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
}

void computePointTable(PianoModel& model, const ScreenRect& picture, KeyPositionTable& table) {
    table = KeyPositionTable{};
    for (int note = model.firstKey; note <= model.lastKey; ++note) {
        const int index = model.indexOf(note);
        const TopFace face = restingTopFace(model, index, false);
        // Centre column 100 gives x = 92, and the 17 columns 92 to 108 lie evenly around it.
        const int x = nearestPixel(face.centre.x) - kPointerSize / 2;
        const int y = face.minY + 1;
        if (!inside(picture, x, y, x + kPointerSize - 1, y + kPointerSize - 1)) continue;
        table.entry[note] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
}

// Going through uint16_t makes the byte split well defined for negatives: -1 becomes FF FF, and
// 300 becomes 2C 01.
void encodeTable(const KeyPositionTable& table, uint8_t bytes[kTableBytes]) {
    for (int n = 0; n < kTableNotes; ++n) {
        const uint16_t x = static_cast<uint16_t>(table.entry[n].x);
        const uint16_t y = static_cast<uint16_t>(table.entry[n].y);
        bytes[4 * n] = static_cast<uint8_t>(x & 0xFF);
        bytes[4 * n + 1] = static_cast<uint8_t>(x >> 8);
        bytes[4 * n + 2] = static_cast<uint8_t>(y & 0xFF);
        bytes[4 * n + 3] = static_cast<uint8_t>(y >> 8);
    }
}

void decodeTable(const uint8_t bytes[kTableBytes], KeyPositionTable& table) {
    for (int n = 0; n < kTableNotes; ++n) {
        // The bytes join as an int first, and the cast brings the sign back: FF FF is 65535, then
        // -1.
        table.entry[n].x = static_cast<int16_t>(bytes[4 * n] | (bytes[4 * n + 1] << 8));
        table.entry[n].y = static_cast<int16_t>(bytes[4 * n + 2] | (bytes[4 * n + 3] << 8));
    }
}
