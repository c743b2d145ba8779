#pragma once
// Base of the controls a pointer can press: interactable flag, pressed state fed by the input
// path, and the tint its target graphic is drawn with.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

class Selectable : public Component {
 public:
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // drawn with currentTint() multiplied in

  bool interactable() const { return interactable_; }
  // Turning it off also lets go of a press in progress.
  void SetInteractable(bool on);
  // Interactable, enabled and on an active object: only then does it react.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // Keyboard and gamepad focus: the control Enter or the pad's A would press; drawn with a ring.
  bool focused() const { return focused_; }
  void SetFocused(bool on) { focused_ = on; }
  Color currentTint() const;

  // Input path: a press that begins on the control and is released over it clicks.
  void OnPointerDown();
  // Returns true when the release clicked.
  bool OnPointerUp(bool releasedOver);

  // The control's action; does nothing unless IsInteractable(). Returns true when it acted.
  virtual bool Click() = 0;

  void OnDisable() override {
    pressed_ = false;
    focused_ = false;
  }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace engine
