/*
 * Runs the pop-up of a passed level: it fills the reward bar, chooses what comes next, pays the
 * coins and reloads the gameplay scene. OnEnable hides the buttons and starts
 * CheckForRewardsPopUp, which leads to the football reward, the chest room or the buttons. From
 * the buttons, a claim after an ad or a plain continue pays out, advances the level and ends in
 * CloseMenu. The decided_ flag is shared by both, so one showing pays and advances once.
 */
#include "game/levelend/LevelPassedPopUpHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdController.h"
#include "game/ads/AdShowController.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/ads/ThreeTierManager.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/level/GameplayManager.h"
#include "game/menus/MenuManager.h"
#include "game/perks/CoinPayout.h"
#include "game/player/GenericVariables.h"
#include "game/level/SceneNames.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

namespace {
constexpr double kFillWait = 1.0;
constexpr float kFillSeconds = 0.5f;
// Shared by the football reward and the chest room, so the player sees the bar move before either
// one opens.
constexpr double kHandOverWait = 2.0;
constexpr double kCloseCoinsWait = 3.0;
constexpr double kCloseCurtainWait = 1.0;
constexpr double kAfterClaimWait = 0.1;
using Trigger = AnalyticsManagerTormaly::Event_triggers;
using EventState = AnalyticsManagerTormaly::Event_State;

// Takes a pointer to the clip's member, so the clip is read only once the manager is known to
// exist; without a manager the call does nothing.
void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
}  // namespace

// The first pop-up to wake keeps the slot; a later one does not replace it.
void LevelPassedPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void LevelPassedPopUpHandler::OnEnable() {
  AnalyticsManagerTormaly::Instance()->LevelsAnalytics(1, GenericVariables::getLevelNumber(), AnalyticsManagerTormaly::LevelStates::win);
  Play(&SoundManager::levelPassedSound);
  multiplier.movePointer = true;
  if (GameplayManager* gm = GameplayManager::Instance.get()) {
    gm->invertStrengthCheck = false;
    gm->coinMagnetCheck = false;
  }
  decided_ = false;
  // levelCoins is copied here, so it must be set before the pop-up is activated; a later change
  // does not reach the payout.
  GenericVariables::CoinsEarned = levelCoins;
  earnedCoins = levelCoins;
  // The buttons stay hidden until CheckForRewardsPopUp finds that no other panel is due.
  EnableDisableLevelPassedButton(false);
  SelectRewardToOffer();
  StartCoroutine(CheckForRewardsPopUp());
  if (AdShowController* ads = AdShowController::Instance.get()) ads->ShowInterstitialAd();
  AdController::HideBannerAd(BannerAdTypes::BANNER);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->ShowBannerAd(BannerAdTypes::NATIVE);
  multiplier.Begin();
}

void LevelPassedPopUpHandler::OnDisable() {
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  AdController::ShowBannerAd(BannerAdTypes::BANNER);
}

void LevelPassedPopUpHandler::Update() {
  // The selection is refreshed every frame while the pointer moves and rests once movePointer is
  // cleared.
  if (multiplier.movePointer) SelectMultiplier();
}

void LevelPassedPopUpHandler::SetFill(float amount) {
  if (offer.footballFillImage) offer.footballFillImage->SetFillAmount(amount);
}

engine::Coroutine LevelPassedPopUpHandler::CheckForRewardsPopUp() {
  progressValue = GenericVariables::getRewardProgress();
  SetFill(progressValue);
  co_await engine::WaitForSecondsRealtime(kFillWait);
  // Still the level just passed: the buttons that advance it are hidden until this routine shows
  // them.
  int level = GenericVariables::getLevelNumber();
  engine::Log::Info("Level Number ----- : " + std::to_string(level));
  // Levels in this list fill the bar at once, whatever was stored.
  if (std::find(freeFillLevels.begin(), freeFillLevels.end(), level) != freeFillLevels.end()) {
    progressValue = 1;
  } else {
    Play(&SoundManager::rewardFillSound);
    // Clamped: a bar that another panel filled in other steps must still reach full, not pass it.
    progressValue = std::min(progressValue + progressPerLevel, 1.0f);
  }
  float from = offer.footballFillImage ? offer.footballFillImage->fillAmount() : 0.0f;
  // An earlier tween would go on writing to the same image, so it is stopped before the new one
  // starts.
  if (fill_) fill_->Kill();
  fill_ = engine::Tweens::Float(from, progressValue, kFillSeconds, [this](float v) { SetFill(v); });
  fill_->SetEase(engine::Ease::Linear).SetTarget(&gameObject());
  // The text jumps to the final value while the bar is still moving. Rounding makes 0.666 read
  // 67%, where a plain cast would give 66%.
  if (footballRewardProgressText)
    footballRewardProgressText->SetText(std::to_string(static_cast<int>(std::lround(progressValue * 100))) + "%");
  // A full bar takes precedence: the chest room and the rating prompt are not considered on this
  // showing, and the buttons stay hidden.
  if (progressValue >= 1.0f) {
    EnableLevelEndRewadPanel();
  } else {
    int keys = GenericVariables::getKeys();
    // Testing rateUsEvery first avoids a division by zero and lets 0 turn the prompt off. With 5,
    // levels 5 and 10 ask, unless the keys already open the chest room.
    if (keys < chestRoomKeys && rateUsEvery > 0 && level % rateUsEvery == 0)
      if (MenuManager* m = MenuManager::Instance.get()) m->ShowRateUs();
    if (keys >= chestRoomKeys)
      StartCoroutine(delayEnablingChestRoom());
    else
      EnableDisableLevelPassedButton(true);
  }
  // Stores the target value, not the tween's current one, so closing during the animation loses no
  // progress.
  GenericVariables::setRewardProgress(progressValue);
}

void LevelPassedPopUpHandler::EnableLevelEndRewadPanel() {
  Play(&SoundManager::normalRewardSound);
  StartCoroutine(delayEnablingLevelEndRewadPanel());
}

void LevelPassedPopUpHandler::EnableChestRoomPanel() { StartCoroutine(delayEnablingChestRoom()); }

engine::Coroutine LevelPassedPopUpHandler::delayEnablingLevelEndRewadPanel() {
  co_await engine::WaitForSecondsRealtime(kHandOverWait);
  EnableDisableLevelPasssedCanvas(false);
  // The football reward covers this pop-up; its native banner would cover the reward's buttons.
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->LevelEndRewardPopUpEnableDisable(true);
}

// Unlike the football path, this leaves the level-passed canvas switched on.
engine::Coroutine LevelPassedPopUpHandler::delayEnablingChestRoom() {
  co_await engine::WaitForSecondsRealtime(kHandOverWait);
  if (ThreeTierManager* native = ThreeTierManager::Instance.get()) native->HideBannerAd(BannerAdTypes::NATIVE);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->ChestRoomPopUpEnableDisable(true);
}

void LevelPassedPopUpHandler::EnableDisableLevelPassedButton(bool active) {
  if (continueBtn) continueBtn->SetActive(active);
  if (claimRewardBtn) claimRewardBtn->SetActive(active);
}

void LevelPassedPopUpHandler::EnableDisableLevelPasssedCanvas(bool active) {
  if (levelPassedCanvas) levelPassedCanvas->SetActive(active);
}

// Only asks for the ad and leaves decided_ unset, so continue still works if no reward comes. If
// continue wins, RewardCoins drops the late reward.
void LevelPassedPopUpHandler::OnClickReward() {
  if (decided_) return;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::CoinsMultiplier_Reward_Clicked, EventState::Menu_Events);
  Play(&SoundManager::clickSound);
  engine::Ref<LevelPassedPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self && self->gameObject().activeInHierarchy()) self->RewardCoins();
    });
}

void LevelPassedPopUpHandler::RewardCoins() {
  if (decided_) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::CoinsMultiplier_Reward_Complete, EventState::Menu_Events);
  Play(&SoundManager::normalRewardSound);
  StartCoroutine(MoveCoins());
}

engine::Coroutine LevelPassedPopUpHandler::MoveCoins() {
  // Stopped before multiplierValue is read below, so the payout uses a settled value.
  multiplier.Stop();
  // The claim is decided: a continue press before the close would advance the level twice.
  EnableDisableLevelPassedButton(false);
  UpdateLevel();
  // The cast drops the fraction: a multiplier of 1.5 on 25 coins gives 37.5 and pays 37.
  FlyCoinsToHeader(coinImage.get(), static_cast<int>(multiplier.multiplierValue * static_cast<float>(earnedCoins)));
  co_await engine::WaitForSeconds(kAfterClaimWait);
  StartCoroutine(CloseMenu());
}

// Pays the plain coins without the multiplier.
void LevelPassedPopUpHandler::OnClickContinueBtn() {
  if (decided_) return;
  decided_ = true;
  Play(&SoundManager::clickSound);
  FlyCoinsToHeader(coinImage.get(), earnedCoins);
  // CloseMenu waits several seconds before it loads the scene, so the level is advanced below well
  // before the reload.
  StartCoroutine(CloseMenu());
  UpdateLevel();
}

// Both callers pass the decided_ check first, which keeps the level from advancing twice.
void LevelPassedPopUpHandler::UpdateLevel() {
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->AdvanceLevel(false);
}

// Leaves three seconds for the coins to fly, raises the curtain, then waits one more before
// loading, four in all. The waits use real time, so the game's time scale does not affect them.
engine::Coroutine LevelPassedPopUpHandler::CloseMenu() {
  EnableDisableLevelPassedButton(false);
  co_await engine::WaitForSecondsRealtime(kCloseCoinsWait);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->LoadingPopUpEnableDisable(true);
  co_await engine::WaitForSecondsRealtime(kCloseCurtainWait);
  engine::SceneManager::LoadScene(kGameplaySceneName);
  gameObject().SetActive(false);
}

}  // namespace game
