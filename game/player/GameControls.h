#pragma once
// What the keyboard and a gamepad mean to the game, read from the one input path. The same keys
// that steer the ball in play move the focus in a panel; what they do depends on where they
// are pressed.
#include "engine/core/Math.h"

namespace game {

class GameControls {
 public:
  // Escape, the pad's B or Back: leave the top panel, or pause during play.
  static bool BackPressed();
  // The pad's Start: pause during play (and resume).
  static bool PausePressed();
  // Return, Space or the pad's A: press the focused button.
  static bool ConfirmPressed();
  // Space or the pad's A or X: the kick button, held to charge.
  static bool KickHeld();
  // The arrows, WASD, the d-pad or the stick as one direction (x right, y up), length up to 1.
  static engine::Vec2 Direction();
  // A step of the focus this frame: a direction key or d-pad press, or the stick pushed past
  // half way from rest (one step per push; the caller keeps whether it was out). Zero when none.
  static engine::Vec2 FocusStep(bool& stickWasOut);
  // Any of the keys above went down this frame.
  static bool AnyControlPressed();
};

}  // namespace game
