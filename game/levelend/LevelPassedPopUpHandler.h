#pragma once
// The level-passed pop-up with a coin multiplier: the level's coins as they are (continue) or
// times the band under a sweeping pointer (claim, for a video). Above the buttons the bar towards
// a free football fills; a full bar hands over to the football reward and a full key purse to
// the chest room instead of offering the buttons. Leaving it advances the level and reloads.
// The level-passed sequence opens the reward-progress panel; this one is reached through the
// pop-up registry.
#include <vector>

#include "game/content/LevelEndContent.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/levelend/MultiplierPointer.h"
#include "game/rewards/LevelEndRewardOffer.h"

namespace game {

class LevelPassedPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<LevelPassedPopUpHandler> Instance;

  engine::Ref<engine::GameObject> levelPassedCanvas;
  engine::Ref<engine::GameObject> continueBtn;
  engine::Ref<engine::GameObject> claimRewardBtn;
  engine::Ref<engine::GameObject> coinImage;
  int earnedCoins = 0;
  LevelEndRewardOffer offer;  // RewardNumber, rewardFootballIndex and the two football pictures
  engine::Ref<engine::Label> footballRewardProgressText;
  float progressValue = 0;
  MultiplierPointer multiplier;

  // Authored: the coins of a passed level, the bar's step, the levels that fill it at once, how
  // often the rate prompt may come and how many keys open the chest room.
  int levelCoins = 20;
  float progressPerLevel = 0.2f;
  std::vector<int> freeFillLevels{0, 1};
  int rateUsEvery = 3;
  int chestRoomKeys = LevelEndContent::kKeysPerRoom;  // levelend.json

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SelectMultiplier() { multiplier.SelectMultiplier(); }
  void OnClickReward();
  void RewardCoins();
  void OnClickContinueBtn();
  void UpdateLevel();
  void SelectRewardToOffer() { offer.SelectRewardToOffer(); }
  void IncrementRewardNumber() { offer.IncrementRewardNumber(); }
  void SetLevelEndRewardImage(const std::string& picture) { offer.SetLevelEndRewardImage(picture); }
  void EnableDisableLevelPassedButton(bool active);
  void EnableDisableLevelPasssedCanvas(bool active);
  void EnableChestRoomPanel();
  void EnableLevelEndRewadPanel();

 private:
  engine::Coroutine CheckForRewardsPopUp();
  engine::Coroutine MoveCoins();
  engine::Coroutine CloseMenu();
  engine::Coroutine delayEnablingChestRoom();
  engine::Coroutine delayEnablingLevelEndRewadPanel();
  void SetFill(float amount);
  engine::TweenHandle fill_;
  bool decided_ = false;
};

}  // namespace game
