/*
 * Moves the pointer with one linear tween at a time on its anchored x. When a tween completes it
 * flips movingRight and starts the next, so the sweep goes on until StopPointer kills the tween
 * held in pointerTween.
 */
#include "game/levelend/PointerMovement.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PointerMovement::OnEnable() { MovePointer(); }

void PointerMovement::OnDisable() { StopPointer(); }

void PointerMovement::MovePointer() {
  engine::GameObject* target = movingRight ? rightTarget.get() : leftTarget.get();
  auto* rt = GetComponent<engine::RectTransform>();
  auto* to = target ? target->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt || !to) return;
  // A running sweep is killed first, so two tweens never write x at once.
  if (pointerTween) pointerTween->Kill();
  engine::Ref<engine::RectTransform> self(rt);
  // The markers are siblings of the pointer on the bar, so their positions share its space.
  pointerTween = engine::Tweens::To<float>(
      &gameObject(), [self] { return self ? self->anchoredPosition.x : 0.0f; },
      [self](float x) {
        if (self) self->anchoredPosition.x = x;
      },
      to->anchoredPosition.x, moveDuration);
  engine::Ref<PointerMovement> me(this);
  pointerTween->SetEase(engine::Ease::Linear).OnComplete([me] {
    if (!me) return;
    // Cleared before MovePointer runs again, so that call does not kill the tween whose completion
    // is still running.
    me->pointerTween = nullptr;
    me->movingRight = !me->movingRight;
    me->MovePointer();
  });
}

void PointerMovement::StopPointer() {
  if (!pointerTween) return;
  pointerTween->Kill();
  pointerTween = nullptr;
}

}  // namespace game
