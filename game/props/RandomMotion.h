#pragma once
// An interface decoration that drifts from one random spot of the screen to the next, keeping
// 100 pixels clear of every edge.
//
// Positions are screen pixels, y up from the bottom-left. On a UI element the position is its
// pivot on screen and moves go through its anchoredPosition (converted with the canvas scale and
// the parents' scales); on an object without a RectTransform it is the world position's x and y.
#include "engine/core/Engine.h"

namespace game {

class RandomMotion : public engine::Component {
 public:
  engine::Vec3 screenBounds{0};  // pixels
  float speed = 0;               // pixels per second
  engine::Vec3 newPos{0};        // pixels

  void Start() override;
  void Update() override;

  engine::Vec2 ScreenPosition() const;
  void SetScreenPosition(engine::Vec2 pixels);

 private:
  void SetNewPosition();
};

}  // namespace game
