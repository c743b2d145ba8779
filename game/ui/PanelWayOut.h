#pragma once
// How the player leaves a panel. Every panel of the pop-up registry carries one: a close button
// built from its content (`close` in ui.json), a button of the panel's own that goes on (Retry,
// Continue, No Thanks), or none because the panel goes by itself (the loading curtain) or lets
// presses through (the hand hint). Panels give their close its real work through
// SetCloseAction; by default a close plays the click and hides the panel.
#include <functional>

#include "engine/core/Engine.h"

namespace game {

class PanelWayOut : public engine::Component {
 public:
  enum class Kind { Close, Button, SelfClosing, PassThrough };

  Kind kind = Kind::Close;
  engine::Ref<engine::GameObject> button;  // the control that leaves; none for the last two kinds

  // The close button's press (and Escape's); for a panel left by a button of its own, a press
  // of that button.
  void Close();
  // True when Escape may leave it now: its close button or its own way-out button is shown.
  bool ClosesOnEscape() const;
  // The control a finger presses to leave, when one is shown now.
  engine::GameObject* VisibleButton() const;

  static PanelWayOut* Of(engine::GameObject* panel);
  // What the panel's close does instead of plain hiding (its analytics, its own sequence).
  static void SetCloseAction(engine::GameObject* panel, std::function<void()> action);
  // The panel is left through a button of its own.
  static void SetButton(engine::GameObject* panel, engine::GameObject* wayOut);

 private:
  std::function<void()> onClose_;
};

}  // namespace game
