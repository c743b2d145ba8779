#include "game/stadium/NetGive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/level/GameplayManager.h"

namespace game {

void NetGive::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  engine::GameObject* b = ball.get();
  if (!b)
    if (GameplayManager* gm = GameplayManager::Instance.get()) b = gm->football();
  if (b) {
    // The ball in the goal's own space: the mouth faces -z, the net is at +depth.
    engine::Vec3 local = transform().InverseTransformPoint(b->transform().position());
    engine::Vec3 moved = haveLast_ ? (local - lastBall_) / dt : engine::Vec3(0);
    lastBall_ = local;
    haveLast_ = true;
    const bool inMouth = std::fabs(local.x) < width / 2 && local.y < height && local.z > 0;
    const bool atBack = inMouth && local.z > depth - ballRadius - 0.15f;
    if (atBack && !inside_ && moved.z > 0.5f)
      speed_ = std::max(speed_, std::min(give * moved.z, maxGive) * std::sqrt(stiffness));
    inside_ = atBack;
  }
  // A damped spring back to the net's rest.
  speed_ += (-stiffness * stretch_ - damping * speed_) * dt;
  stretch_ = std::clamp(stretch_ + speed_ * dt, -0.1f, maxGive);
  if (net) net->SetLocalScale({1, 1, 1 + stretch_});
}

}  // namespace game
