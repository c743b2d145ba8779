#pragma once
// Plays the game through synthetic pointer input only: it may look at where the ball, the goal,
// the defenders and the holes are, but it moves the ball the way a player does, with a finger.
#include <deque>
#include <string>

#include "app/ExploreBot.h"
#include "engine/core/Math.h"

#include "engine/core/Ref.h"
#include "game/level/GameplayManager.h"

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(bool explore = false) : menus_(explore) {}
  // Called once before every frame; injects this frame's pointer events.
  void Tick();

 private:
  enum class Phase { WaitForPlay, Press, Dribble, Settle, Swipe, WaitForShot };
  void Begin(const engine::Vec2& p);
  void MoveTo(const engine::Vec2& p);
  void End();
  bool PressVisibleButton(const char* panelField, const char* buttonName);
  bool PressButton(engine::GameObject* button);
  engine::Vec2 ScreenDirection(const engine::Vec3& worldDirection) const;
  engine::Vec3 ShootingSpot() const;
  // Points to dribble through so the ball goes round every hole on the way to the shooting spot.
  std::deque<engine::Vec3> PlanRoute(const engine::Vec3& from, const engine::Vec3& to) const;

  Phase phase_ = Phase::WaitForPlay;
  bool fingerDown_ = false;
  engine::Vec2 finger_{0};
  engine::Vec2 anchor_{0};
  engine::Vec2 swipeStep_{0};
  std::deque<engine::Vec3> route_;
  int frames_ = 0;
  int shots_ = 0;
  bool longShot_ = false;
  bool adClosePressed_ = false;
  bool videoAsked_ = false;
  int adFrames_ = 0;
  int rewardsAtShow_ = 0;
  engine::Vec3 stuckCheck_{0};
  engine::Ref<game::GameplayManager> level_;
  ExploreBot menus_;  // the main menu, and with --explore every panel between levels  // the level controller this state belongs to
};

}  // namespace app
