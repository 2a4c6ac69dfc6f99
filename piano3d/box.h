// A box of the 3D renderer: a key body. Its eight corners are owned by the box (its angles and
// position apply) and its six faces cull themselves, so at most three are drawn.
#pragma once

#include <cstdint>

#include "piano3d/face.h"

// Face order of a box, also the order of its face colours.
enum BoxSide { kSidePlusZ = 0, kSideMinusZ, kSidePlusY, kSideMinusY, kSidePlusX, kSideMinusX };

// Corner names: A (hx, -hy, hz), B (hx, hy, hz), C (-hx, hy, hz), D (-hx, -hy, hz),
// E (hx, hy, -hz), F (-hx, hy, -hz), G (-hx, -hy, -hz), H (hx, -hy, -hz).
enum BoxCorner {
    kCornerA = 0,
    kCornerB,
    kCornerC,
    kCornerD,
    kCornerE,
    kCornerF,
    kCornerG,
    kCornerH
};

class Box : public Solid {
  public:
    Box();

    void drawModel() override;
    // Also sets all six face colours to the solid colour.
    void setColours(int solid, int edge, int matte) override;

    // The eight corners projected with the box's current pose.
    void corners(ModelPoint out[8]) const;
    // One face (corners in drawing order) with its face colour and the box's edge and matte.
    Face face(BoxSide side, const ModelPoint corners[8]) const;

    float halfSize[3] = {30.0f, 30.0f, 30.0f};
    int16_t faceColour[6] = {0, 0, 0, 0, 0, 0};
};
