#pragma once
// The drawn net of a goal gives when the ball hits it: the net swings back on a damped spring,
// as far as the ball was fast, and settles. Only the drawn net moves; the goal's colliders stay.
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

class NetGive : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ball;  // the level controller's ball when unset
  engine::Transform* net = nullptr;      // pivots on the goal line, the back of the net along +z
  float width = 6, height = 2.4f, depth = 2;  // the goal's mouth and net depth, metres
  float ballRadius = 0.22f;
  float give = 0.25f;       // how far back the net stretches per m/s of the ball, as a share of its depth
  float maxGive = 0.45f;    // at most this share of its depth
  float stiffness = 90;     // spring rate, 1/s^2
  float damping = 9;        // 1/s

  float stretch() const { return stretch_; }  // share of its depth the net is pushed back now
  void Update() override;

 private:
  float stretch_ = 0, speed_ = 0;
  bool inside_ = false;
  engine::Vec3 lastBall_{0};
  bool haveLast_ = false;
};

}  // namespace game
