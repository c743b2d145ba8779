#pragma once
// What the pitch tells the screens above it. The level and the ball send these; the HUD, the
// header bar, the camera and the menu layer listen. Each is sent at the step where the level or
// the ball used to call the listener itself, so the order of a level's steps is unchanged.
#include "game/player/GameEvent.h"

namespace game {

struct PlayEvents {
  // The level-passed sequence has stopped play (ball, gameplay layers, defenders).
  static inline GameEvent<> levelPassed;
  // One second later: the final score is shown and its coins fly to the header.
  static inline GameEvent<> finalScoreShown;
  // The level-failed sequence has started.
  static inline GameEvent<> levelFailed;
  // The level is built and play starts (the menu layer's hand-over to play).
  static inline GameEvent<> playStarts;
  // A press landed on the play area rather than on a button.
  static inline GameEvent<> playAreaPressed;
  // The ball was touched for the first time in this level; true on a bonus level.
  static inline GameEvent<bool> firstTouch;
  // The points scored in this level so far.
  static inline GameEvent<int> scoreChanged;
};

}  // namespace game
