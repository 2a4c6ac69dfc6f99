// Fixed settings of the 3D renderer: the perspective and the virtual screen that projected
// points are mapped from before they are scaled to the real screen.
#pragma once

namespace render {

constexpr double kPerspectiveDistance = 1200.0;
// A face is drawn when its orientation value is at least minus this.
constexpr double kVisibilityThreshold = 0.0;
constexpr bool kCulling = true;
constexpr double kVirtualCentreX = 399.0;
constexpr double kVirtualCentreY = 299.0;
constexpr double kVirtualMaxX = 799.0;  // virtual screen 800 x 600
constexpr double kVirtualMaxY = 599.0;
constexpr double kDegreesToRadians = 0.0174532925199433;

}  // namespace render
