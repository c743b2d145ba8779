/*
 * Holds the on/off value and passes it to the checkmark graphic, whichever of the two is set
 * first.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and checkmark change before the event, so a listener reading isOn() gets the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* g) {
  checkmark_ = g;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = checkmark_.get()) g->SetEnabled(isOn_);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace engine
