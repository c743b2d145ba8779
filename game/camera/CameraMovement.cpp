/*
 * Each frame eases the object toward a pose set relative to its target, covering a clamped share
 * of the remaining gap; CameraFollowToBall chooses that pose from the ball's x.
 */
#include "game/camera/CameraMovement.h"

#include "engine/core/Time.h"

namespace game {

void CameraMovement::LateUpdate() {
  if (!target) return;
  float k = engine::Mathf::Clamp01(smoothSpeed * engine::Time::deltaTime());
  engine::Vec3 p = transform().position();
  transform().SetPosition(p + (target->transform().position() + offsetPos - p) * k);
  transform().SetRotation(glm::normalize(glm::lerp(transform().rotation(), offsetRot, k)));
}

void CameraMovement::CameraFollowToBall(engine::GameObject* football) {
  if (!football) return;
  target = football;
  float x = football->transform().position().x;
  offsetPos = {x / 3.0f, 2.3f, -5.0f};
  // Not of unit length, so LateUpdate normalizes after the lerp.
  offsetRot = engine::Quat(1.0f, 0.05f, x / -30.0f, 0.0f);  // w, x, y, z
}

void CameraMovement::LoadScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }

}  // namespace game
