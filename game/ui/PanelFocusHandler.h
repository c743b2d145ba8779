#pragma once
// Keys and a gamepad in panels: the arrows, the d-pad or the stick move a visible focus through
// the top panel's buttons and Enter, Space or the pad's A presses the focused one. The focus
// shows from the first step a key takes and goes when a finger or the mouse presses.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Selectable;
}

namespace game {

class PanelFocusHandler : public engine::Component {
 public:
  void Update() override;

  // The top panel's buttons that can be pressed now (an ad-layer dialogue's choices, or an
  // advertisement's close, while one shows).
  static std::vector<engine::Selectable*> Candidates();
  // The shown panel that takes the keys now: the front-most one that covers play.
  static engine::GameObject* TopPanel();
  // From `from`, the nearest candidate in `step`'s direction, or null when none lies that way.
  static engine::Selectable* Neighbour(const std::vector<engine::Selectable*>& candidates, engine::Selectable* from,
                                       engine::Vec2 step);
  engine::Selectable* focused() const { return focused_.get(); }

 private:
  void Focus(engine::Selectable* s);
  engine::Ref<engine::Selectable> focused_;
  bool stickWasOut_ = false;
};

}  // namespace game
