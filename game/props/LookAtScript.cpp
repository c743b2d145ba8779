/*
 * Re-aims at the main camera in LateUpdate, if enabled and one exists.
 */
#include "game/props/LookAtScript.h"

#include "engine/render/Camera.h"

namespace game {

void LookAtScript::LateUpdate() {
  if (!useLookAt) return;
  if (engine::Camera* cam = engine::Camera::main()) transform().LookAt(cam->transform().position());
}

}  // namespace game
