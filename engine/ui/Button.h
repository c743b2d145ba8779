#pragma once
// A pressable control that calls its onClick listeners.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  // Calls the listeners when interactable, enabled and active.
  bool Click() override;
};

}  // namespace engine
