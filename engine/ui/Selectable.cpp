/*
 * Tracks a press from pointer down to release and turns it into a Click when the release is over
 * the control.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

Color Selectable::currentTint() const {
  if (!interactable_) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown() {
  if (IsInteractable()) pressed_ = true;
}

bool Selectable::OnPointerUp(bool releasedOver) {
  // Cleared before Click runs, so the action already sees the control as released.
  const bool wasPressed = pressed_;
  pressed_ = false;
  return wasPressed && releasedOver && Click();
}

}  // namespace engine
