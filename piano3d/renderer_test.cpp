#include <gtest/gtest.h>

#include "piano3d/box.h"
#include "piano3d/face.h"
#include "piano3d/solid.h"

namespace renderer_test {

TEST(Projection, PointAtTheCentreMapsToTheScreenCentre) {
    Solid solid;
    solid.translate(0, 0, 1200, true);
    ModelPoint p(0, 0, 0, &solid);
    EXPECT_EQ(p.screenX, 319);
    EXPECT_EQ(p.screenY, 174);
}

TEST(Projection, TranslateStoresXNegatedAndAddsWhenRelative) {
    Solid solid;
    solid.translate(10, 2, 3, true);
    EXPECT_FLOAT_EQ(solid.position[0], -10.0f);
    EXPECT_FLOAT_EQ(solid.position[1], 2.0f);
    solid.translate(5, 1, 1, false);
    EXPECT_FLOAT_EQ(solid.position[0], -15.0f);
    EXPECT_FLOAT_EQ(solid.position[2], 4.0f);
}

TEST(Projection, RotationsTurnThePointBeforeTheMove) {
    Solid solid;
    solid.translate(0, 0, 0, true);
    solid.rotate(90, 0, 0, true);
    ModelPoint p(1, 0, 0, &solid);
    EXPECT_NEAR(p.view[0], 0.0f, 1e-6);
    EXPECT_NEAR(p.view[2], -1.0f, 1e-6);
    // Relative rotation adds: another 90 degrees turns it to view x = 1 (x is negated first).
    solid.rotate(90, 0, 0, false);
    p.project();
    EXPECT_NEAR(p.view[0], 1.0f, 1e-6);
    EXPECT_NEAR(p.view[2], 0.0f, 1e-6);
    // The z-y rotation tilts a point in front of the centre downward for negative angles.
    solid.rotate(0, 0, -90, true);
    ModelPoint q(0, 0, 1, &solid);
    EXPECT_NEAR(q.view[1], -1.0f, 1e-6);
    EXPECT_NEAR(q.view[2], 0.0f, 1e-6);
}

TEST(Projection, FartherRightAndHigherPointsMoveRightAndUpOnScreen) {
    Solid solid;  // at (0, 0, -350): in front of the viewer
    ModelPoint centre(0, 0, 0, &solid);
    ModelPoint right(10, 0, 0, &solid);
    ModelPoint up(0, 10, 0, &solid);
    EXPECT_GT(right.screenX, centre.screenX);
    EXPECT_LT(up.screenY, centre.screenY);
}

TEST(Projection, PointAtTheEyeStaysFinite) {
    Solid solid;
    solid.translate(0, 0, 0, true);
    ModelPoint p(5, 5, 0, &solid);
    EXPECT_LE(std::abs(p.screenX), 16000);
    EXPECT_LE(std::abs(p.screenY), 16000);
}

// Which faces of a box pass the culling, by side.
std::vector<int> visibleSides(Box& box) {
    ModelPoint c[8];
    box.corners(c);
    std::vector<int> sides;
    for (int s = 0; s < 6; ++s)
        if (box.face(static_cast<BoxSide>(s), c).facesViewer()) sides.push_back(s);
    return sides;
}

TEST(Culling, AtMostThreeFacesOfABoxFaceTheViewer) {
    struct Case {
        float x, y;
        std::vector<int> sides;  // expected visible sides
    } cases[] = {
        {0, 0, {kSidePlusZ}},                                // straight ahead
        {0, -100, {kSidePlusZ, kSidePlusY}},                 // below the eye: top shows
        {0, 100, {kSidePlusZ, kSideMinusY}},                 // above: bottom shows
        {100, -100, {kSidePlusZ, kSidePlusY, kSideMinusX}},  // right and below
        {-100, -100, {kSidePlusZ, kSidePlusY, kSidePlusX}},  // left and below
    };
    for (const Case& c : cases) {
        Box box;
        box.translate(c.x, c.y, -400, true);
        EXPECT_EQ(visibleSides(box), c.sides) << c.x << ", " << c.y;
    }
}

TEST(Culling, AFaceListedInReverseIsCulledWhenItsMirrorIsDrawn) {
    Box box;
    box.translate(0, -100, -400, true);
    ModelPoint c[8];
    box.corners(c);
    Face top = box.face(kSidePlusY, c);
    Face reversed(top.corner[3], top.corner[2], top.corner[1], top.corner[0]);
    EXPECT_TRUE(top.facesViewer());
    EXPECT_FALSE(reversed.facesViewer());
}

TEST(FaceCentre, IsTheProjectedMiddleOfTheFace) {
    Box box;
    box.translate(0, 0, -400, true);
    ModelPoint c[8];
    box.corners(c);
    const ScreenPointF front = faceCentre(box.face(kSidePlusZ, c));
    ModelPoint middle(0, 0, 30, &box);  // centre of the +z face
    EXPECT_NEAR(front.x, middle.screenX, 0.5);
    EXPECT_NEAR(front.y, middle.screenY, 0.5);
}

TEST(Box, SetColoursGivesEveryFaceTheSolidColour) {
    Box box;
    box.setColours(9, 3, 2);
    for (int16_t c : box.faceColour) EXPECT_EQ(c, 9);
    EXPECT_EQ(box.edgeColour, 3);
    EXPECT_EQ(box.matteColour, 2);
}

}  // namespace renderer_test
