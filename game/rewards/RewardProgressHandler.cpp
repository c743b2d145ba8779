/*
 * Each time the panel is enabled, a coroutine shows the stored bar, waits a second, lets Decide
 * add the level's gain and pick a destination, then usually waits again before GoOn opens it. GoOn
 * can also be called from outside at any moment, so next_ and wentOn_ keep the decision and the
 * departure to one each per showing. RewardProgressRule holds the arithmetic and the priorities.
 */
#include "game/rewards/RewardProgressHandler.h"

#include "game/rules/RewardProgressRule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdController.h"
#include "game/ads/ThreeTierManager.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MenuManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

void RewardProgressHandler::OnEnable() {
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->invertStrengthCheck = false;
    gm->coinMagnetCheck = false;
  }
  // Both must be reset before the coroutine starts, or a panel shown again would keep the last
  // level's route and GoOn would return at once.
  next_ = Next::Undecided;
  wentOn_ = false;
  SelectRewardToOffer();
  StartCoroutine(CheckForRewardsPopUp());
  AdController::HideBannerAd(BannerAdTypes::BANNER);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->ShowBannerAd(BannerAdTypes::NATIVE);
}

// Reverses the banner swap made in OnEnable, whichever way the panel is closed.
void RewardProgressHandler::OnDisable() {
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
}

void RewardProgressHandler::SetFill(float amount) {
  if (offer.footballFillImage) offer.footballFillImage->SetFillAmount(amount);
}

engine::Coroutine RewardProgressHandler::CheckForRewardsPopUp() {
  progressValue = GenericVariables::getRewardProgress();
  SetFill(progressValue);
  co_await engine::WaitForSecondsRealtime(1.0);
  Decide();
  switch (next_) {
    case Next::LevelEndReward:
      if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->normalRewardSound);
      co_await engine::WaitForSecondsRealtime(1.0);
      break;
    case Next::ChestRoom:
      co_await engine::WaitForSecondsRealtime(2.0);
      break;
    case Next::NextLevel:
      co_await engine::WaitForSecondsRealtime(3.0);
      break;
    // The combo reward lands here: it has no second wait, so GoOn follows the decision at once.
    default:
      break;
  }
  // Has no effect if a press already left the panel during one of the waits.
  GoOn();
}

void RewardProgressHandler::Decide() {
  if (next_ != Next::Undecided) return;
  int level = GenericVariables::getLevelNumber();
  engine::Log::Info("Level Number ----- : " + std::to_string(level));
  SoundManager* sound = SoundManager::Instance.get();
  if (sound) sound->PlayEffect(sound->rewardFillSound);
  // Keeps the old value for the tween, as the next line overwrites it: from 0.35 the bar runs to
  // 0.70 over one second, while the text reads 70% at once.
  float from = progressValue;
  progressValue = RewardProgressRule::Fill(progressValue, progressPerLevel);
  if (fill_) fill_->Kill();
  fill_ = engine::Tweens::Float(from, progressValue, 1.0f, [this](float v) { SetFill(v); });
  fill_->SetEase(engine::Ease::Linear).SetTarget(&gameObject());
  if (footballRewardProgressText)
    footballRewardProgressText->SetText(std::to_string(static_cast<int>(std::lround(progressValue * 100))) + "%");
  GameplayManager* gm = GameplayManager::Instance.get();
  // Without a gameplay manager the level counts as not ending a zone, so the combo reward cannot
  // be chosen.
  bool zoneLevel = gm && gm->isZoneLevel();
  const int keys = GenericVariables::getKeys();
  const AfterProgress route = RewardProgressRule::Route(progressValue, keys, chestRoomKeys, zoneLevel);
  if (route == AfterProgress::LevelEndReward) {
    next_ = Next::LevelEndReward;
  } else {
    // AskRateUs is false whenever the keys open the room, so the prompt can only precede the combo
    // reward or the next level.
    if (RewardProgressRule::AskRateUs(level, keys, chestRoomKeys, rateUsEvery))
      if (MenuManager* m = MenuManager::Instance.get()) m->ShowRateUs();
    next_ = route == AfterProgress::ChestRoom     ? Next::ChestRoom
            : route == AfterProgress::ComboReward ? Next::ComboReward
                                                  : Next::NextLevel;
  }
  // A full bar is stored as 1.0, and until that value is lowered every later level routes to the
  // football reward again.
  GenericVariables::setRewardProgress(progressValue);
}

void RewardProgressHandler::GoOn() {
  if (wentOn_) return;
  Decide();
  wentOn_ = true;
  PopUpsHandler* p = PopUpsHandler::Instance.get();
  switch (next_) {
    case Next::LevelEndReward:
      if (p) p->LevelEndRewardPopUpEnableDisable(true);
      break;
    case Next::ChestRoom:
      if (p) p->ChestRoomPopUpEnableDisable(true);
      break;
    case Next::ComboReward:
      if (p) p->ComboRewardPopUpEnableDisable(true);
      break;
    default:
      if (GameplayManager* gm = GameplayManager::Instance.get()) gm->LoadNextLevel();
      break;
  }
  if (p) p->RewardProgressPopUpEnableDisable(false);
}

void RewardProgressHandler::EnableDisableLevelPasssedCanvas(bool active) {
  if (levelPassedCanvas) levelPassedCanvas->SetActive(active);
}

}  // namespace game
