#include "game/stadium/RainFollow.h"

#include "engine/render/Camera.h"

namespace game {

void RainFollow::LateUpdate() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec3 forward = cam->transform().forward();
  forward.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  transform().SetPosition(cam->transform().position() + forward * ahead + engine::Vec3(0, above, 0));
  // The box's up axis points down, so the drops leave downwards.
  transform().SetEulerAngles({180, 0, 0});
}

}  // namespace game
