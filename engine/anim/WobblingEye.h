#pragma once
// A cartoon eye's pupil that swings inside its socket under gravity and the motion of its owner.
//
// Put it on the pupil, a child of the socket object. The pupil moves in the socket's x-y plane
// (the socket's local z looks out of the eye), at most `room` from the place it started, and
// bounces off the rim, keeping `bounciness` of its speed into the rim. The owner's acceleration
// pushes it the other way (it lags behind a start and swings on at a stop). It runs after the
// animation of the frame, on game time, so it stands still while the game does.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class WobblingEye : public Component {
 public:
  float speed = 1;              // scales the eye's own clock
  float gravityMultiplier = 1;
  float bounciness = 0.4f;      // share of the speed into the rim that comes back out
  float room = 0.02f;           // in the socket's units
  float damping = 1.5f;         // per second, so a still eye comes to rest

  void Start() override;
  void LateUpdate() override;

  // Where the pupil is in its socket's plane, from its rest point.
  Vec2 offset() const { return offset_; }
  Vec2 velocity() const { return velocity_; }

 private:
  Vec3 rest_{0};
  Vec2 offset_{0}, velocity_{0};
  Vec3 lastOwnerPosition_{0}, lastOwnerVelocity_{0};
  int ownerFrames_ = 0;  // owner positions seen: its velocity needs 2, its acceleration 3
};

}  // namespace engine
