/*
 * Turns a box's half sizes and scale into eight corners and draws them as six faces. drawModel
 * computes the corners once and shares them with all the faces, which face() picks out through
 * kFaceCorners. Side numbers index both that table and faceColour, so their orders must agree.
 */
#include "piano3d/box.h"

namespace {

// Corners of each face in drawing order: +z, -z, +y, -y, +x, -x.
constexpr int kFaceCorners[6][4] = {
    {kCornerA, kCornerB, kCornerC, kCornerD}, {kCornerG, kCornerF, kCornerE, kCornerH},
    {kCornerB, kCornerE, kCornerF, kCornerC}, {kCornerH, kCornerA, kCornerD, kCornerG},
    {kCornerH, kCornerE, kCornerB, kCornerA}, {kCornerD, kCornerC, kCornerF, kCornerG},
};

}  // namespace

Box::Box() {
    // The face colours already start at zero, so the base call is enough.
    Solid::setColours(0, 0, 0);
}

void Box::setColours(int solid, int edge, int matte) {
    Solid::setColours(solid, edge, matte);
    for (int16_t& c : faceColour) c = static_cast<int16_t>(solid);
}

void Box::corners(ModelPoint out[8]) const {
    // Half sizes reach both ways from the centre: 30 at scale 2 spans -60 to 60.
    const float hx = halfSize[0] * scaleFactor[0];
    const float hy = halfSize[1] * scaleFactor[1];
    const float hz = halfSize[2] * scaleFactor[2];
    out[kCornerA] = ModelPoint(hx, -hy, hz, this);
    out[kCornerB] = ModelPoint(hx, hy, hz, this);
    out[kCornerC] = ModelPoint(-hx, hy, hz, this);
    out[kCornerD] = ModelPoint(-hx, -hy, hz, this);
    out[kCornerE] = ModelPoint(hx, hy, -hz, this);
    out[kCornerF] = ModelPoint(-hx, hy, -hz, this);
    out[kCornerG] = ModelPoint(-hx, -hy, -hz, this);
    out[kCornerH] = ModelPoint(hx, -hy, -hz, this);
}

Face Box::face(BoxSide side, const ModelPoint c[8]) const {
    const int* k = kFaceCorners[side];
    Face f(c[k[0]], c[k[1]], c[k[2]], c[k[3]]);
    // Names the base version, so no override in Face takes part.
    f.Solid::setColours(faceColour[side], edgeColour, matteColour);
    return f;
}

void Box::drawModel() {
    ModelPoint c[8];
    corners(c);
    for (int side = kSidePlusZ; side <= kSideMinusX; ++side) {
        Face f = face(static_cast<BoxSide>(side), c);
        f.drawModel();
    }
}
