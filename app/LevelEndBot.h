#pragma once
// The autoplay bot's hands for the panels after a level and the reward pop-ups: it presses their
// buttons with the same synthetic pointer. With videos that pay (`--ads fill`) it claims every
// offer, letting the multiplier pointer reach the best band first; otherwise it declines. It taps
// chests one by one and takes the gift.
#include <string>

#include "engine/core/Engine.h"

namespace app {

class LevelEndBot {
 public:
  // True while one of its panels is open and it has dealt with it this frame.
  bool Tick(double dt);
  // Where to dribble first: just past a key or gift still lying on the pitch, so the ball runs
  // over it on the way. False when there is none.
  static bool PickupSpot(engine::Vec3& spot);

 private:
  struct Offer {
    engine::Ref<engine::GameObject> panel;  // the panel this state belongs to
    bool asked = false;                     // the video was asked for
    double seconds = 0;                     // since the panel opened
    double nextTap = 0;
  };
  // True at most once per tap interval: a player reads the panel between presses.
  static bool Due(Offer& o);
  Offer& Track(engine::GameObject* panel);
  Offer& Track(Offer& slot, engine::GameObject* panel);
  double dt_ = 0;
  bool Tap(engine::GameObject* panel, const char* button);
  bool LevelFailed(engine::GameObject* panel);
  bool Multiplier(engine::GameObject* panel, float value, float best);
  bool FootballReward(engine::GameObject* panel);
  bool ChestRoom(engine::GameObject* panel);
  bool Gift(engine::GameObject* panel);
  bool Shortage(engine::GameObject* panel);
  bool VideosPay() const;

  Offer offer_;
  Offer notice_;  // kept apart, so a notice over an offer does not make the offer look new
  int failedLevel_ = -1;  // the level last lost, and how often in a row
  int failures_ = 0;
};

}  // namespace app
