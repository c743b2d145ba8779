#pragma once
// Targets of animation events on interface elements.
#include "engine/core/Engine.h"

namespace game {

class AnimationEventsHandler : public engine::Component {
 public:
  // Called at the end of an exit animation: the element is hidden until shown again.
  void HideObjectOnComplete();
};

}  // namespace game
