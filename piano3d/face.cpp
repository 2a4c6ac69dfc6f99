/*
 * Holds four corner points and paints them as one filled, outlined polygon. A turn or move goes
 * first to the Solid base and then to the corners, which are projected again because drawing reads
 * their stored screen coordinates. The visibility test and the centre work on view coordinates
 * instead.
 */
#include "piano3d/face.h"

#include "piano3d/render_settings.h"
#include "platform/surface.h"

Face::Face(const ModelPoint& p0, const ModelPoint& p1, const ModelPoint& p2, const ModelPoint& p3)
    : corner{p0, p1, p2, p3} {}

void Face::projectCorners() {
    for (ModelPoint& p : corner) p.project();
}

void Face::rotate(double a0, double a1, double a2, bool absolute) {
    Solid::rotate(a0, a1, a2, absolute);
    projectCorners();
}

void Face::translate(float x, float y, float z, bool absolute) {
    Solid::translate(x, y, z, absolute);
    projectCorners();
}

bool Face::facesViewer() const {
    const float* a = corner[0].view;
    const float* b = corner[1].view;
    const float* c = corner[2].view;
    const double cross[3] = {
        static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1],
        static_cast<double>(b[2]) * c[0] - static_cast<double>(b[0]) * c[2],
        static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0],
    };
    // This is a · (b × c), whose sign tells on which side of the face's plane the view origin
    // lies; a face seen edge-on gives about 0. The fourth corner takes no part, so the face must
    // be flat.
    const double v = a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2];
    return v >= -render::kVisibilityThreshold;
}

void Face::drawModel() {
    if (render::kCulling && !facesViewer()) return;
    int xy[10];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = corner[i].screenX;
        xy[2 * i + 1] = corner[i].screenY;
    }
    // The fifth point repeats the first, which closes the outline.
    xy[8] = xy[0];
    xy[9] = xy[1];
    platform::setLineStyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
    platform::setColour(edgeColour);
    platform::setFillStyle(platform::SOLID_FILL, solidColour);
    platform::fillPoly(5, xy);
}

namespace {

void lerp(const float* from, const float* to, double t, double* out) {
    for (int i = 0; i < 3; ++i) out[i] = from[i] + (to[i] - from[i]) * t;
}

}  // namespace

// Averages the midpoints of edges 2-3 and 1-0, which is the mean of all four corners. The
// averaging is done in view space and the projection comes last.
ScreenPointF faceCentre(const Face& face) {
    const double t = 0.5;
    double q[3], r[3];
    lerp(face.corner[2].view, face.corner[3].view, t, q);
    lerp(face.corner[1].view, face.corner[0].view, t, r);
    double m[3];
    for (int i = 0; i < 3; ++i) m[i] = q[i] + (r[i] - q[i]) * t;
    return projectView(m[0], m[1], m[2]);
}
