#pragma once
// A mouse or finger contact as the window reports it, before the input module turns it into
// touches.
#include "engine/core/Math.h"

namespace engine {

struct WindowPointerEvent {
  enum class Phase { Down, Move, Up, Cancel };
  int id = 0;             // 0 the mouse's left button; fingers 1, 2, ... (the lowest free number)
  Phase phase = Phase::Down;
  Vec2 position{0, 0};    // drawable pixels, origin at the bottom-left like Camera screen points
  bool touch = false;
};

}  // namespace engine
