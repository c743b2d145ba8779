#pragma once
// The autoplay bot's hands between levels: it starts play from the main menu and, with
// --explore, uses every panel of the long game through pointer input before kicking off: picks a
// flag and types a name, claims ready achievements, spins the fortune wheel, takes shop packs,
// buys the cheapest football it can afford and selects it, and unlocks one offered by video.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace app {

class ExploreBot {
 public:
  explicit ExploreBot(bool explore) : explore_(explore) {}

  // Once a frame, before the bot plays. True while it is busy with menus (the bot waits).
  bool Tick();
  bool exploring() const { return explore_; }
  // Which choice of an ad-layer dialogue to press: exploring, the first (allow tracking, rate,
  // open a promoted game); otherwise the way out.
  int PromptChoice(int wayOut, int choices) const;

 private:
  enum class Task { None, Country, Achievements, Wheel, Shop, Football, Done };
  bool Press(const char* panelField, const char* path);
  bool Press(engine::GameObject* button);
  bool PanelOpen(const char* panelField) const;
  bool OtherPanelOnTop() const;
  engine::GameObject* Find(const char* panelField, const char* path) const;
  bool RunCountry();
  bool RunAchievements();
  bool RunWheel();
  bool RunShop();
  bool RunFootball();
  Task NextTask() const;
  int CheapestAffordableFootball() const;
  int VideoFootball() const;

  bool explore_ = false;
  Task task_ = Task::None;
  int step_ = 0;
  int wait_ = 0;
  int frames_ = 0;
  int menuFrames_ = 0;
  bool countryDone_ = false, wheelDone_ = false;
  int shopVisits_ = 0;
  int videoFootballTries_ = 0;
  bool visitedThisLevel_ = false;
  int lastExploredLevel_ = -1;  // stored level number of the last menu visit
  int doneThisLevel_ = 0;  // bits: achievements 1, shop 2, football 4
  engine::Ref<engine::GameObject> levelSeen_;
  int target_ = -1;
  engine::Vec2 dragFrom_{0}, dragBy_{0};
  int dragFrame_ = 0;
};

}  // namespace app
