/*
 * Lays an animator's pose over an interface element's own layout. Enabling records the anchored
 * position and scale, then plays the rest state; each LateUpdate writes the record plus the
 * current pose, and disabling writes the bare record back.
 */
#include "game/ui/AnimatedElement.h"

#include "engine/ui/RectTransform.h"
#include "game/props/AnimationEventsHandler.h"

namespace game {

AnimatedElement* AnimatedElement::Add(engine::GameObject& element, std::shared_ptr<const engine::AnimatorController> controller,
                                      std::string restState) {
  if (!controller) return nullptr;
  auto* animator = element.AddComponent<engine::Animator>(std::move(controller));
  auto* events = element.GetComponent<AnimationEventsHandler>();
  if (!events) events = element.AddComponent<AnimationEventsHandler>();
  engine::Ref<AnimationEventsHandler> target(events);
  // The handler holds a Ref and tests it at each event, so an event that comes after the target is
  // gone does nothing.
  animator->AddEventHandler("HideObjectOnComplete", [target](const engine::AnimationEvent&) {
    if (target) target->HideObjectOnComplete();
  });
  auto* self = element.AddComponent<AnimatedElement>();
  self->animator = animator;
  self->restState = std::move(restState);
  return self;
}

bool AnimatedElement::Play(const std::string& state) {
  engine::Animator* a = animator.get();
  return a && a->Play(state);
}

const std::string& AnimatedElement::playing() const {
  static const std::string kNone;
  return animator ? animator->currentStateName() : kNone;
}

void AnimatedElement::Capture() {
  // The first capture stands for good: a layout changed later is not picked up, and the next
  // LateUpdate overwrites it.
  if (captured_) return;
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) restPosition_ = rt->anchoredPosition;
  restScale_ = transform().localScale();
  captured_ = true;
}

void AnimatedElement::Restore() {
  if (!captured_) return;
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->anchoredPosition = restPosition_;
  transform().SetLocalScale(restScale_);
}

void AnimatedElement::OnEnable() {
  Capture();
  if (!restState.empty()) Play(restState);
}

void AnimatedElement::OnDisable() { Restore(); }

void AnimatedElement::LateUpdate() {
  engine::Animator* a = animator.get();
  // Before a capture the record is still position 0,0 and scale 1, which would throw the element
  // off its place.
  if (!a || !captured_) return;
  const engine::ObjectPose& pose = a->objectPose();
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
    rt->anchoredPosition = restPosition_ + engine::Vec2(pose.offset.x, pose.offset.y);
  // Worked from the record, not the current scale, so frames do not compound: a rest scale of 2
  // under a pose of 0.5 is 1 every frame.
  transform().SetLocalScale(restScale_ * pose.scale);
}

}  // namespace game
