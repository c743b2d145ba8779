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
  SelectRewardToOffer();
  StartCoroutine(CheckForRewardsPopUp());
  AdController::HideBannerAd(BannerAdTypes::BANNER);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->ShowBannerAd(BannerAdTypes::NATIVE);
}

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
  int level = GenericVariables::getLevelNumber();
  engine::Log::Info("Level Number ----- : " + std::to_string(level));
  SoundManager* sound = SoundManager::Instance.get();
  if (sound) sound->PlayEffect(sound->rewardFillSound);
  float from = progressValue;
  progressValue = RewardProgressRule::Fill(progressValue, progressPerLevel);
  if (fill_) fill_->Kill();
  fill_ = engine::Tweens::Float(from, progressValue, 1.0f, [this](float v) { SetFill(v); });
  fill_->SetEase(engine::Ease::Linear).SetTarget(&gameObject());
  if (footballRewardProgressText)
    footballRewardProgressText->SetText(std::to_string(static_cast<int>(std::lround(progressValue * 100))) + "%");
  GameplayManager* gm = GameplayManager::Instance.get();
  bool zoneLevel = gm && gm->isZoneLevel();
  const int keys = GenericVariables::getKeys();
  const AfterProgress next = RewardProgressRule::Route(progressValue, keys, chestRoomKeys, zoneLevel);
  if (next == AfterProgress::LevelEndReward) {
    EnableLevelEndRewadPanel();
  } else {
    if (RewardProgressRule::AskRateUs(level, keys, chestRoomKeys, rateUsEvery))
      if (MenuManager* m = MenuManager::Instance.get()) m->ShowRateUs();
    if (next == AfterProgress::ChestRoom) {
      StartCoroutine(delayEnablingChestRoom());
    } else if (next == AfterProgress::ComboReward) {
      if (PopUpsHandler* p = PopUpsHandler::Instance.get()) {
        p->ComboRewardPopUpEnableDisable(true);
        p->RewardProgressPopUpEnableDisable(false);
      }
    } else {
      StartCoroutine(closeMenu());
    }
  }
  GenericVariables::setRewardProgress(progressValue);
}

void RewardProgressHandler::EnableLevelEndRewadPanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->normalRewardSound);
  StartCoroutine(delayEnablingLevelEndRewadPanel());
}

void RewardProgressHandler::EnableChestRoomPanel() { StartCoroutine(delayEnablingChestRoom()); }

void RewardProgressHandler::EnableDisableLevelPasssedCanvas(bool active) {
  if (levelPassedCanvas) levelPassedCanvas->SetActive(active);
}

engine::Coroutine RewardProgressHandler::delayEnablingLevelEndRewadPanel() {
  co_await engine::WaitForSecondsRealtime(1.0);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) {
    p->LevelEndRewardPopUpEnableDisable(true);
    p->RewardProgressPopUpEnableDisable(false);
  }
}

engine::Coroutine RewardProgressHandler::delayEnablingChestRoom() {
  co_await engine::WaitForSecondsRealtime(2.0);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) {
    p->RewardProgressPopUpEnableDisable(false);
    p->ChestRoomPopUpEnableDisable(true);
  }
}

engine::Coroutine RewardProgressHandler::closeMenu() {
  co_await engine::WaitForSecondsRealtime(3.0);
  GameplayManager* gm = GameplayManager::Instance.get();
  if (gm) gm->LoadNextLevel();
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->RewardProgressPopUpEnableDisable(false);
}

}  // namespace game
