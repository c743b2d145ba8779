#pragma once
// Plays the game through synthetic pointer input only: it may look at where the ball, the goal,
// the defenders and the holes are, but it moves the ball the way a player does, with a finger.
#include <string>
#include <vector>

#include "app/ExploreBot.h"
#include "engine/core/Math.h"

#include "app/LevelEndBot.h"
#include "engine/core/Ref.h"
#include "game/level/GameplayManager.h"

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(bool explore = false) : menus_(explore) {}
  // Called once before every frame with that frame's length in seconds; injects its pointer events.
  void Tick(double dt);
  // Lifts the finger if it is down; the bot is about to stop playing.
  void Release() { End(); }

 private:
  enum class Phase { WaitForPlay, Press, Dribble, Settle, Swipe, WaitForShot };
  // What the bot does on one open panel, called every few frames while it is the top-most
  // open panel; true when it pressed something. Panels without an entry are left through
  // their way out (close, continue).
  using PanelHandler = bool (AutoplayBot::*)(engine::GameObject* panel);
  struct PanelEntry {
    const char* field;
    PanelHandler handler;
  };
  static const std::vector<PanelEntry>& PanelHandlers();
  // The top-most open panel that blocks play, if any, and a press on it when one is due.
  bool HandleOpenPanel();
  bool LeavePanel(engine::GameObject* panel);
  bool OnDailyReward(engine::GameObject* panel);
  bool OnLevelFailed(engine::GameObject* panel);
  void Begin(const engine::Vec2& p);
  void MoveTo(const engine::Vec2& p);
  void End();
  bool PressButton(engine::GameObject* button);
  // The phase clock passed a multiple of period in this tick.
  bool Crossed(double period) const;
  engine::Vec2 ScreenDirection(const engine::Vec3& worldDirection) const;
  engine::Vec3 ShootingSpot() const;
  bool PickupTarget(engine::Vec3& pickup) const;  // the key or gift still to run over, if any
  // Points to dribble through so the ball goes round every hole on the way to the shooting spot,
  // into route_.
  void PlanRoute(const engine::Vec3& from, const engine::Vec3& to);

  Phase phase_ = Phase::WaitForPlay;
  bool fingerDown_ = false;
  engine::Vec2 finger_{0};
  engine::Vec2 anchor_{0};
  engine::Vec2 swipe_{0};  // the whole swipe, drawn out over its duration
  std::vector<engine::Vec3> route_;  // the next point last; kept, so replanning allocates nothing
  double t_ = 0;   // seconds in the current phase (or level, before play)
  double dt_ = 0;  // this tick's step
  int shots_ = 0;
  bool longShot_ = false;
  bool adClosePressed_ = false;
  bool videoAsked_ = false;
  bool adShowing_ = false;
  double adSeconds_ = 0;
  double promptSeconds_ = 0;  // how long the ad layer's dialogue has been up
  bool promptAnswered_ = false;
  int rewardsAtShow_ = 0;
  double panelSeconds_ = 0;  // how long the current top panel has been open
  double claimedAt_ = -1;    // the daily reward was claimed this long after it opened
  engine::Ref<engine::GameObject> topPanel_;
  engine::Vec3 stuckCheck_{0};
  LevelEndBot levelEnd_;  // the panels after a level and the reward pop-ups
  ExploreBot menus_;      // the main menu, and with --explore every panel between levels
  engine::Ref<game::GameplayManager> level_;  // the level controller this state belongs to
};

}  // namespace app
