/*
 * Swings the hand between its home position and home plus swipe for as long as the object is
 * enabled.
 */
#include "game/menus/HandHintMotion.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HandHintMotion::OnEnable() {
  auto* rt = gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return;
  // Home is read on the first enabling only, so it stays the same point wherever the hand has been
  // moved since.
  if (!homeKnown_) {
    home_ = rt->anchoredPosition;
    homeKnown_ = true;
  }
  rt->SetAnchoredPosition(home_);
  engine::Ref<engine::RectTransform> ref(rt);
  engine::Tweens::To(
      &gameObject(), [ref] { return ref ? ref->anchoredPosition : engine::Vec2(0); },
      [ref](const engine::Vec2& p) {
        if (ref) ref->SetAnchoredPosition(p);
      },
      home_ + swipe, seconds)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::InOutSine)
      .SetUpdate(true);
}

void HandHintMotion::OnDisable() {
  // The tween loops without end, so it has to be killed here before the hand is put back.
  engine::Tweens::KillTarget(&gameObject());
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>(); rt && homeKnown_) rt->SetAnchoredPosition(home_);
}

}  // namespace game
