#pragma once
// The pop-up after every passed level: the bar towards a free football gains 35 %, then the level
// goes on to the football reward, the combo reward, the chest room or the next level.
#include "game/content/LevelEndContent.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/rewards/LevelEndRewardOffer.h"

namespace game {

class RewardProgressHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> levelPassedCanvas;
  LevelEndRewardOffer offer;  // RewardNumber, rewardFootballIndex and the two football pictures
  float progressValue = 0;
  engine::Ref<engine::Label> footballRewardProgressText;
  // Authored (levelend.json): the bar's gain per level, the keys that open the chest room and
  // the levels (every n-th) that ask for a rating.
  float progressPerLevel = 0.35f;
  int chestRoomKeys = LevelEndContent::kKeysPerRoom;  // levelend.json
  int rateUsEvery = 3;

  void OnEnable() override;
  void OnDisable() override;

  void SelectRewardToOffer() { offer.SelectRewardToOffer(); }
  void IncrementRewardNumber() { offer.IncrementRewardNumber(); }
  void EnableDisableLevelPasssedCanvas(bool active);
  // Leaves the panel for where the level goes next, now: what a press of its way out does, so
  // leaving early never cuts the flow (the bar's gain is decided first if it was not yet).
  void GoOn();

 private:
  enum class Next { Undecided, LevelEndReward, ChestRoom, ComboReward, NextLevel };
  engine::Coroutine CheckForRewardsPopUp();
  void Decide();
  void SetFill(float amount);
  engine::TweenHandle fill_;
  Next next_ = Next::Undecided;
  bool wentOn_ = false;
};

}  // namespace game
