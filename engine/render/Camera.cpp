#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
Screen::Area& View() { return Screen::Current().camera; }
// The view's own height: the screen above the reserved strip.
float ViewHeight() {
  const Screen::Area& v = View();
  return static_cast<float>(v.height - std::min(v.reservedBottom, v.height / 2));
}
float ViewBottom() {
  const Screen::Area& v = View();
  return static_cast<float>(std::min(v.reservedBottom, v.height / 2));
}
}  // namespace

void Camera::SetReservedBottom(int pixels) { View().reservedBottom = std::max(0, pixels); }
int Camera::reservedBottom() { return static_cast<int>(ViewBottom()); }

Camera* Camera::main() {
  // Asked for by every name label every frame: a walk over the cameras only.
  Camera* found = nullptr;
  Engine::Current().ForEachObjectOfType<Camera>([&](Camera* c) {
    if (!found && c->enabled() && c->gameObject().CompareTag("MainCamera")) found = c;
  });
  return found;
}

void Camera::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) {
    View().width = width;
    View().height = height;
  }
}
int Camera::pixelWidth() { return View().width; }
int Camera::pixelHeight() { return View().height; }
float Camera::aspect() const { return static_cast<float>(View().width) / ViewHeight(); }

Mat4 Camera::viewMatrix() const {
  // Looking down +z in its own space; the view space of the projection looks down -z.
  Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return flip * glm::inverse(glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation()));
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  if (std::fabs(clip.w) < 1e-8f) return Vec3(0, 0, -view.z);
  Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * View().width, ViewBottom() + (ndc.y * 0.5f + 0.5f) * ViewHeight(), -view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // A point at distance screen.z in front of the camera along the pixel's ray.
  float ndcX = screen.x / View().width * 2.0f - 1.0f;
  float ndcY = (screen.y - ViewBottom()) / ViewHeight() * 2.0f - 1.0f;
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  Vec3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
  return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec3 far = ScreenToWorldPoint(Vec3(screen, 1.0f));
  Vec3 origin = transform().position();
  return {origin, V3::Normalized(far - origin)};
}

}  // namespace engine
