#pragma once
// An interface element moved by its animator: after each animation phase the element sits at
// its laid-out place plus the playing clip's offset, at its laid-out size times the clip's
// scale. Shown again it starts over from `restState`; hidden, it goes back to its place. Clip
// events named "HideObjectOnComplete" reach the element's AnimationEventsHandler.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace game {

class AnimatedElement : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string restState;

  // Adds an animator on `controller` and this component to `element`; null without a controller.
  static AnimatedElement* Add(engine::GameObject& element, std::shared_ptr<const engine::AnimatorController> controller,
                              std::string restState);

  // Plays an animator state by name; false for a state the controller does not have.
  bool Play(const std::string& state);
  const std::string& playing() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Capture();
  void Restore();
  engine::Vec2 restPosition_{0, 0};
  engine::Vec3 restScale_{1, 1, 1};
  bool captured_ = false;
};

}  // namespace game
