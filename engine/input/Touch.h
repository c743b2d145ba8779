#pragma once
// One finger as the game reads it in a frame.
#include "engine/core/Math.h"

namespace engine {

// Began and Ended/Canceled last exactly one frame; a finger held still reads Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position{0, 0};       // pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // since the previous frame's position of this finger
  // Seconds (unscaled) since this finger last changed (went down or moved). It is 0 on Began and
  // can be 0 on later phases when frames take no time, so never divide by it unchecked.
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
