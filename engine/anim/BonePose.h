#pragma once
// One bone's pose in its parent's space (the object's space for the root bone).
#include "engine/core/Math.h"

namespace engine {

struct BonePose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

// What a clip does to the animated object itself (an interface element, say): an offset from
// where it was laid out and a scale, both in the object's own units.
struct ObjectPose {
  Vec3 offset{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// Position lerped, rotation slerped along the short way.
BonePose BlendPose(const BonePose& a, const BonePose& b, float t);

}  // namespace engine
