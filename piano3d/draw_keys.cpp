#include "piano3d/draw_keys.h"

#include <algorithm>

#include "piano3d/keyboard_colours.h"
#include "platform/surface.h"
#include "ui/graphics.h"

namespace {

struct NoteRange {
    int from;
    int to;
};

NoteRange clampRange(const PianoModel& model, int from, int to) {
    if (from < model.firstKey || from > model.lastKey) from = model.firstKey;
    if (to < model.firstKey || to > model.lastKey) to = model.lastKey;
    return {from, to};
}

// Fills the screen beside an end key with the background colour, between the key's highest
// and lowest corners: left of it for the first key, right of it for the last.
void fillBesideEndKey(const Box& shape, bool left) {
    ModelPoint c[8];
    shape.corners(c);
    int minX = c[0].screenX, maxX = c[0].screenX, minY = c[0].screenY, maxY = c[0].screenY;
    for (const ModelPoint& p : c) {
        minX = std::min<int>(minX, p.screenX);
        maxX = std::max<int>(maxX, p.screenX);
        minY = std::min<int>(minY, p.screenY);
        maxY = std::max<int>(maxY, p.screenY);
    }
    platform::setFillStyle(platform::SOLID_FILL, keyboardBackground);
    if (left)
        platform::bar(0, minY, maxX, maxY);
    else
        platform::bar(minX, minY, screen.maxX, maxY);
}

void drawTopFace(const Box& shape) {
    ModelPoint c[8];
    shape.corners(c);
    Face top = shape.face(kSidePlusY, c);
    top.drawModel();
}

// A back part or black key (passes 1 and 2).
void drawBackPart(PianoModel& model, int index, KeyDrawStyle style) {
    const KeyState& key = model.keys[index];
    if (style == KeyDrawStyle::Flat) {
        if (!key.pressed || key.white) return;
        const Box& shape = poseAndPlace(model, index, false, style);
        drawTopFace(shape);
        if (model.showFingers) drawFingerNumber(shape, key.finger);
        return;
    }
    Box& shape = poseAndPlace(model, index, false, style);
    if (key.note == model.firstKey) fillBesideEndKey(shape, true);
    if (key.note == model.lastKey) fillBesideEndKey(shape, false);
    shape.drawModel();
    if (!key.white && key.pressed && model.showFingers) drawFingerNumber(shape, key.finger);
}

// The neighbouring white key in the given direction, or -1.
int whiteNeighbour(const PianoModel& model, int index, int step) {
    for (int i = index + step; i >= 0 && i < model.keyCount; i += step)
        if (model.keys[i].white) return i;
    return -1;
}

// A white key's front part (passes 3 and 4); step +1 looks at the key above for the side
// edge, -1 at the key below.
void drawWhiteTop(PianoModel& model, int index, int step, KeyDrawStyle style) {
    const KeyState& key = model.keys[index];
    if (style == KeyDrawStyle::Flat) {
        if (!key.pressed) return;
        const Box& shape = poseAndPlace(model, index, true, style);
        drawTopFace(shape);
        drawJointLine(shape);
        if (model.showFingers) drawFingerNumber(shape, key.finger);
        return;
    }
    Box& shape = poseAndPlace(model, index, true, style);
    shape.drawModel();
    drawJointLine(shape);
    const int neighbour = whiteNeighbour(model, index, step);
    if (neighbour >= 0 && model.keys[neighbour].pressed) {
        if (step > 0)
            drawRightSideEdge(shape);
        else
            drawLeftSideEdge(shape);
    }
    if (model.showNoteNames) drawNoteName(shape, key.note);
    if (key.pressed && model.showFingers) drawFingerNumber(shape, key.finger);
}

}  // namespace

void drawKeysStyled(PianoModel& model, int from, int to, KeyDrawStyle style) {
    const NoteRange r = clampRange(model, from, to);
    const KeyState* keys = model.keys;
    // Back parts, from both ends toward the split.
    for (int i = 0; i < model.splitIndex; ++i) {
        if (keys[i].note > r.to) break;
        if (keys[i].note >= r.from) drawBackPart(model, i, style);
    }
    for (int i = model.keyCount - 1; i >= model.splitIndex; --i) {
        if (keys[i].note < r.from) break;
        if (keys[i].note <= r.to) drawBackPart(model, i, style);
    }
    // White fronts, the same way, in front of every back part.
    for (int i = 0; i < model.splitIndex; ++i) {
        if (keys[i].note > r.to) break;
        if (keys[i].note >= r.from && keys[i].white) drawWhiteTop(model, i, +1, style);
    }
    for (int i = model.keyCount - 1; i >= model.splitIndex; --i) {
        if (keys[i].note < r.from) break;
        if (keys[i].note <= r.to && keys[i].white) drawWhiteTop(model, i, -1, style);
    }
}

void drawKeys(PianoModel& model, int from, int to) {
    drawKeysStyled(model, from, to, drawPressedIn3D ? KeyDrawStyle::Full3D : KeyDrawStyle::Flat);
}

void drawPressedFlat(PianoModel& model) {
    drawKeysStyled(model, -1, -1, KeyDrawStyle::Flat);
}

bool pressedRange(const PianoModel& model, int from, int to, int& first, int& last) {
    const NoteRange r = clampRange(model, from, to);
    const KeyState* keys = model.keys;
    const int split = model.splitIndex;
    // The lowest pressed key of the left half and the highest of the right half. The range
    // runs on to the split key when a half has none: each half is drawn toward the split, so
    // every key after a redrawn one in that order is redrawn too.
    int low = -1, high = -1;
    for (int i = model.indexOf(r.from); i >= 0 && i < split && keys[i].note <= r.to; ++i)
        if (keys[i].pressed) {
            low = i;
            break;
        }
    for (int i = model.indexOf(r.to); i >= split && keys[i].note >= r.from; --i)
        if (keys[i].pressed) {
            high = i;
            break;
        }
    if (low < 0 && high < 0) return false;
    if (low < 0)
        first = model.keys[std::max(whiteNeighbour(model, split, -1), 0)].note;
    else if (keys[low].note == model.firstKey)
        first = keys[low].note;
    else
        first = keys[whiteNeighbour(model, low, -1)].note;
    if (high < 0)
        last = keys[split].note;
    else if (keys[high].note == model.lastKey)
        last = keys[high].note;
    else
        last = keys[whiteNeighbour(model, high, +1)].note;
    first = std::max<int>(first, model.firstKey);
    last = std::min<int>(last, model.lastKey);
    return true;
}

void drawKeysAroundPressed(PianoModel& model, int from, int to) {
    int first, last;
    if (pressedRange(model, from, to, first, last)) drawKeys(model, first, last);
}
