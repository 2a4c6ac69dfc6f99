// A flat four-cornered face: culled when it faces away from the viewer, otherwise filled in its
// solid colour and outlined in its edge colour.
#pragma once

#include "piano3d/solid.h"

class Face : public Solid {
  public:
    // Copies four already projected points, in drawing order.
    Face(const ModelPoint& p0, const ModelPoint& p1, const ModelPoint& p2, const ModelPoint& p3);

    void drawModel() override;
    void rotate(double a0, double a1, double a2, bool absolute) override;
    void translate(float x, float y, float z, bool absolute) override;

    // True when the face turns toward the viewer (the triple product of the first three
    // corners' view coordinates is not below the threshold).
    bool facesViewer() const;

    ModelPoint corner[4];

  private:
    void projectCorners();
};

// The projected point halfway across the face, unrounded.
ScreenPointF faceCentre(const Face& face);
