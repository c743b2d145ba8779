#pragma once
// An on/off switch; a click flips it. The checkmark graphic is enabled only while on.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Listeners hear only real changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetCheckmark(Graphic* g);
  Graphic* checkmark() const { return checkmark_.get(); }

  bool Click() override;

 private:
  void ShowCheckmark();
  bool isOn_ = false;
  Ref<Graphic> checkmark_;
};

}  // namespace engine
