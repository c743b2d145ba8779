#pragma once
// A perspective camera on its object's transform. Screen points are pixels with the origin at the
// bottom-left and z the distance in front of the camera, as the game measures swipes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.3f, 0.5f, 0.8f, 1};

  // The first active camera tagged "MainCamera", or null.
  static Camera* main();

  // Screen size the camera maps to; the app sets it from the window (or the headless frame).
  static void SetScreenSize(int width, int height);
  static int pixelWidth();
  static int pixelHeight();
  // Pixels along the bottom kept for a banner: the view is drawn and projected above them.
  static void SetReservedBottom(int pixels);
  static int reservedBottom();
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
};

}  // namespace engine
