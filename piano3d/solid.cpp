/*
 * Turns model coordinates into screen pixels using the pose of the object that owns them. rotate
 * and translate change the pose, and ModelPoint::project reads it through the owner pointer and
 * hands the result to projectView. A point does not follow later pose changes until project is
 * called again, and its owner must still exist then.
 */
#include "piano3d/solid.h"

#include <algorithm>
#include <cmath>

#include "piano3d/render_settings.h"
#include "ui/graphics.h"

Solid::Solid() {
    computeTrigonometry();
}

// Must run after every change of angle, because project reads only the stored sines and cosines.
void Solid::computeTrigonometry() {
    for (int i = 0; i < 3; ++i) {
        sine[i] = std::sin(angle[i]);
        cosine[i] = std::cos(angle[i]);
    }
}

void Solid::drawModel() {}

void Solid::setColours(int solid, int edge, int matte) {
    solidColour = static_cast<int16_t>(solid);
    edgeColour = static_cast<int16_t>(edge);
    matteColour = static_cast<int16_t>(matte);
}

void Solid::rotate(double a0, double a1, double a2, bool absolute) {
    const double radians[3] = {a0 * render::kDegreesToRadians, a1 * render::kDegreesToRadians,
                               a2 * render::kDegreesToRadians};
    for (int i = 0; i < 3; ++i) angle[i] = absolute ? radians[i] : angle[i] + radians[i];
    computeTrigonometry();
}

void Solid::translate(float x, float y, float z, bool absolute) {
    // A relative move negates x as well: 10 and then 5 more leave position[0] at -15.
    const float moved[3] = {-x, y, z};
    for (int i = 0; i < 3; ++i) position[i] = absolute ? moved[i] : position[i] + moved[i];
}

ModelPoint::ModelPoint(float x, float y, float z, const Solid* pointOwner)
    : owner(pointOwner), model{x, y, z} {
    project();
}

namespace {

// Points never sit at the eye in this program; keep the division finite if one does.
constexpr double kNearestZ = 1e-3;
// Far outside the screen; keeps the pixel in 16 bits.
constexpr float kScreenLimit = 16000.0f;

int16_t roundToPixel(float value) {
    // Clamping comes before the cast, since a larger value would not fit in 16 bits.
    const float clamped = std::clamp(value, -kScreenLimit, kScreenLimit);
    return static_cast<int16_t>(std::trunc(clamped + 0.5f));
}

}  // namespace

ScreenPointF projectView(double x, double y, double z) {
    // Keeps the sign of z, so the point stays on its side of the eye; exactly 0 becomes 0.001.
    if (std::fabs(z) < kNearestZ) z = z < 0.0 ? -kNearestZ : kNearestZ;
    const double px = x * render::kPerspectiveDistance / z;
    const double py = y * render::kPerspectiveDistance / z;
    // Objects in front of the viewer have negative z, so the division flips both signs. A view x
    // of -10 at z = -350 gives px of about 34, right of the centre, and a positive y gives a
    // smaller row, higher up.
    const double sx = (px + render::kVirtualCentreX) * screen.maxXf / render::kVirtualMaxX;
    const double sy = (py + render::kVirtualCentreY) * screen.maxYf / render::kVirtualMaxY;
    const double limit = kScreenLimit;
    return {static_cast<float>(std::clamp(sx, -limit, limit)),
            static_cast<float>(std::clamp(sy, -limit, limit))};
}

void ModelPoint::project() {
    // A default-constructed point has no owner and needs one before this call.
    const Solid& s = *owner;
    const double x = -static_cast<double>(model[0]);
    const double y = model[1];
    const double z = model[2];
    // Three turns in a fixed order, each working on the result of the one before: x with z, x with
    // y, then z with y. With angle[0] at 90 degrees, model point (1, 0, 0) starts as x = -1 and
    // ends at z1 = -1.
    const double x1 = s.cosine[0] * x - s.sine[0] * z;
    const double z1 = s.sine[0] * x + s.cosine[0] * z;
    const double x2 = s.cosine[1] * x1 + s.sine[1] * y;
    const double y2 = s.cosine[1] * y - s.sine[1] * x1;
    const double z3 = s.cosine[2] * z1 - s.sine[2] * y2;
    const double y3 = s.sine[2] * z1 + s.cosine[2] * y2;
    // The position is added after the turns, so an object rotates about its own origin.
    view[0] = static_cast<float>(x2 + s.position[0]);
    view[1] = static_cast<float>(y3 + s.position[1]);
    view[2] = static_cast<float>(z3 + s.position[2]);
    const ScreenPointF p = projectView(view[0], view[1], view[2]);
    screenX = roundToPixel(p.x);
    screenY = roundToPixel(p.y);
}
