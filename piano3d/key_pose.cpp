/*
 * Picks the box that stands for a key part, gives it the key's colours and tilt, moves it into
 * place and draws labels and edge lines from its corners. The path is shapeFor, then poseKey, then
 * placeKey, and poseAndPlace runs them in that order. The boxes belong to the model and are shared
 * by many keys, so a box holds one key's pose only until the next key of that shape; its
 * decorations must be drawn before that.
 */
#include "piano3d/key_pose.h"

#include <cmath>

#include "piano3d/keyboard_colours.h"
#include "piano3d/render_settings.h"
#include "platform/surface.h"
#include "ui/graphics.h"

namespace {

constexpr int16_t kWhiteUpSolid = 15, kWhiteUpEdge = 8;
constexpr int16_t kBlackUpSolid = 0, kBlackUpEdge = 7;
constexpr int16_t kMatte = 6;

int semitone(int note) {
    // The second remainder keeps negative notes in 0 to 11: -1 gives -1 + 12 = 11.
    return ((note % 12) + 12) % 12;
}

}  // namespace

int nearestPixel(float value) {
    return static_cast<int>(std::lround(value));
}

KeyShape shapeFor(const PianoModel& model, int index, bool asTop) {
    const KeyState& key = model.keys[index];
    if (asTop) return kShapeWhiteTop;
    // Tested before the colour, so the two end keys get the whole shape whatever their place in
    // the octave.
    if (key.note == model.firstKey || key.note == model.lastKey) return kShapeWholeKey;
    // Semitones 0 to 4 are C to E, the rest F to B. Note 61 is semitone 1 and takes the CD black
    // shape; note 66 is semitone 6 and takes the FGA one.
    const bool lowGroup = semitone(key.note) < 5;
    if (key.white) return lowGroup ? kShapeBackCDE : kShapeBackFGAB;
    return lowGroup ? kShapeBlackCD : kShapeBlackFGA;
}

float poseKey(PianoModel& model, Box& shape, const KeyState& key, bool asTop, KeyDrawStyle style) {
    float tilt;
    if (!key.pressed) {
        tilt = key.white ? model.tiltWhite : model.tiltBlack;
        if (key.white)
            shape.setColours(kWhiteUpSolid, kWhiteUpEdge, kMatte);
        else
            shape.setColours(kBlackUpSolid, kBlackUpEdge, kMatte);
    } else {
        // In the flat style a pressed key keeps its resting tilt, so colour alone marks it.
        const bool down = style == KeyDrawStyle::Full3D;
        if (key.white)
            tilt = down ? model.tiltWhiteDown : model.tiltWhite;
        else
            tilt = down ? model.tiltBlackDown : model.tiltBlack;
        // Rows run from 0 to 3: a newly struck treble key gives 0, a held bass key 2 * 1 + 1 = 3.
        const int16_t* colours = pressedKeyColours[2 * (key.held != 0) + (key.clef != 0)];
        if (!key.white) {
            shape.setColours(kBlackUpSolid, colours[kBlackKeyEdge], kMatte);
            shape.faceColour[kSidePlusY] = colours[kBlackKeyFace];
        } else if (asTop) {
            shape.setColours(kWhiteUpSolid, colours[kWhiteKeyEdge], kMatte);
            shape.faceColour[kSidePlusY] = colours[kWhiteKeyFace];
        } else {
            // The back part of a pressed white key keeps its resting colours; the pressed colours
            // go on its front part.
            shape.setColours(kWhiteUpSolid, kWhiteUpEdge, kMatte);
        }
    }
    // The tilt is set as absolute because the box still carries the tilt of the key that used it
    // before.
    shape.rotate(0.0, 0.0, tilt, true);
    return tilt;
}

void placeKey(PianoModel& model, KeyShape shape, int index, float tilt) {
    const float u = model.unit();
    const float depth = static_cast<float>(model.frontDepth + model.backDepth) * u;
    const double t = tilt * render::kDegreesToRadians;
    const float sinT = static_cast<float>(std::sin(t));
    const float cosT = static_cast<float>(std::cos(t));
    const float cx = model.cameraX, cy = model.cameraY, cz = model.cameraZ;
    Box& box = model.shapes[shape];
    switch (shape) {
        case kShapeWhiteTop:
            // Swings the part on an arc of radius depth about the line y = cy, z = cz - depth, so
            // its far end stays joined to the back part while the front dips. At tilt 0 this gives
            // y = cy and z = cz.
            box.translate(cx + model.whiteCentre(index), cy + sinT * depth,
                          cz - depth + cosT * depth, true);
            break;
        case kShapeWholeKey: {
            const float front = static_cast<float>(model.frontDepth) * u;
            // The same arc with a radius of only the front depth, because the whole key's centre
            // lies nearer the turning line.
            box.translate(cx + model.whiteCentre(index), cy + sinT * front,
                          cz - depth + cosT * front, true);
            break;
        }
        default:
            // These shapes are centred on the turning line itself, so their tilt needs no shift.
            box.translate(cx + model.sliceCentre(index), cy, cz - depth, true);
            break;
    }
}

Box& poseAndPlace(PianoModel& model, int index, bool asTop, KeyDrawStyle style) {
    const KeyShape shape = shapeFor(model, index, asTop);
    Box& box = model.shapes[shape];
    const float tilt = poseKey(model, box, model.keys[index], asTop, style);
    placeKey(model, shape, index, tilt);
    return box;
}

namespace {

// A line in the shape's solid colour whose two end pixels take its edge colour.
void decorationLine(const Box& shape, const ModelPoint& a, const ModelPoint& b) {
    platform::setLineStyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
    platform::setColour(shape.solidColour);
    platform::line(a.screenX, a.screenY, b.screenX, b.screenY);
    // The end pixels come after the line, which would otherwise paint over them.
    platform::putPixel(a.screenX, a.screenY, shape.edgeColour);
    platform::putPixel(b.screenX, b.screenY, shape.edgeColour);
}

}  // namespace

void drawJointLine(const Box& shape) {
    ModelPoint c[8];
    shape.corners(c);
    decorationLine(shape, c[kCornerE], c[kCornerF]);
}

void drawRightSideEdge(const Box& shape) {
    ModelPoint c[8];
    shape.corners(c);
    // Only keys far enough left of the middle get this edge: with maxX 639 the limit is 319 - 40 =
    // 279. drawLeftSideEdge mirrors it from column 359 on.
    if (c[kCornerE].screenX <= screen.maxX / 2 - 40)
        decorationLine(shape, c[kCornerE], c[kCornerH]);
}

void drawLeftSideEdge(const Box& shape) {
    ModelPoint c[8];
    shape.corners(c);
    if (c[kCornerF].screenX >= screen.maxX / 2 + 40)
        decorationLine(shape, c[kCornerF], c[kCornerG]);
}

void drawNoteName(const Box& shape, int note) {
    static const char* const kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                           "F#", "G",  "G#", "A",  "A#", "B"};
    ModelPoint c[8];
    shape.corners(c);
    const ScreenPointF centre = faceCentre(shape.face(kSidePlusZ, c));
    int colour = kNoteNameColour;
    if (semitone(note) == 0) colour = note == 60 ? kMiddleCNameColour : kOctaveNameColour;
    platform::setColour(colour);
    // The offset is the same for every name, so a two-character name such as C# reaches further
    // right than C.
    platform::outTextXY(nearestPixel(centre.x) - 2, nearestPixel(centre.y) - 3,
                        kNames[semitone(note)]);
}

void drawFingerNumber(const Box& shape, int finger) {
    // 0 stands for no finger, and the one-digit text below depends on this range.
    if (finger < 1 || finger > 5) return;
    const char text[2] = {static_cast<char>('0' + finger), '\0'};
    ModelPoint c[8];
    shape.corners(c);
    const ScreenPointF centre = faceCentre(shape.face(kSidePlusY, c));
    platform::setColour(kFingerColour);
    platform::setTextJustify(platform::CENTER_TEXT, platform::CENTER_TEXT);
    platform::outTextXY(nearestPixel(centre.x), nearestPixel(centre.y), text);
    // Justification is shared drawing state; drawNoteName sets none of its own and counts on what
    // is left here.
    platform::setTextJustify(platform::LEFT_TEXT, platform::TOP_TEXT);
}
