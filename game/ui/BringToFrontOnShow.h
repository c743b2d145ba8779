#pragma once
// A notice drawn over whatever opened it: each time its panel is shown it becomes the last (front)
// panel of its canvas, so its close is never hidden under the panel that asked for it.
#include "engine/core/Engine.h"

namespace game {

class BringToFrontOnShow : public engine::Component {
 public:
  void OnEnable() override { transform().SetAsLastSibling(); }
};

}  // namespace game
