#include "engine/anim/BonePose.h"

namespace engine {

BonePose BlendPose(const BonePose& a, const BonePose& b, float t) {
  Quat qb = b.rotation;
  if (glm::dot(a.rotation, qb) < 0.0f) qb = -qb;  // q and -q are one rotation; take the short arc
  return {a.position + (b.position - a.position) * t, glm::normalize(glm::slerp(a.rotation, qb, t))};
}

}  // namespace engine
