/*
 * Copies the target's rotation on every Update and does nothing without a target.
 */
#include "game/props/CopyMotion.h"

namespace game {

void CopyMotion::Update() {
  if (engine::GameObject* limb = targetLimb.get()) transform().SetRotation(limb->transform().rotation());
}

}  // namespace game
