#pragma once
// A pressable control that calls its onClick listeners.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  // A drawn icon by name (see IconNames of the UI renderer); empty: the label alone. With a
  // label the icon sits beside it on a wide button and above it on a square one.
  std::string icon;

  // Calls the listeners when interactable, enabled and active.
  bool Click() override;
};

}  // namespace engine
