// The base of every model object of the 3D renderer, and the model points that are rotated,
// moved and projected with their owner's angles and position.
#pragma once

#include <cstdint>

class Solid {
  public:
    Solid();
    virtual ~Solid() = default;

    virtual void drawModel();
    virtual void setColours(int solid, int edge, int matte);
    // Angles in degrees; absolute replaces them, otherwise they are added.
    virtual void rotate(double a0, double a1, double a2, bool absolute);
    // x is stored negated: absolute sets the position to (-x, y, z), otherwise adds it.
    virtual void translate(float x, float y, float z, bool absolute);

    double angle[3] = {0.0, 0.0, 0.0};  // radians
    double sine[3];
    double cosine[3];
    float position[3] = {0.0f, 0.0f, -350.0f};
    float scaleFactor[3] = {1.0f, 1.0f, 1.0f};
    int16_t solidColour = 0;
    int16_t edgeColour = 15;
    int16_t matteColour = 6;

  protected:
    void computeTrigonometry();
};

// Screen position of a projected point before rounding.
struct ScreenPointF {
    float x;
    float y;
};

struct ModelPoint {
    ModelPoint() = default;
    // Stores the model coordinates and projects the point at once.
    ModelPoint(float x, float y, float z, const Solid* owner);

    // Rotates and moves the model coordinates with the owner's pose, then projects them.
    void project();

    const Solid* owner = nullptr;
    float model[3] = {0.0f, 0.0f, 0.0f};
    float view[3] = {0.0f, 0.0f, 0.0f};
    int16_t screenX = 0;
    int16_t screenY = 0;
    int16_t pointColour = 15;
};

// Perspective and screen mapping of a point in view space, without the final rounding.
ScreenPointF projectView(double x, double y, double z);
