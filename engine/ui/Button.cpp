/*
 * Runs the onClick listeners, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
