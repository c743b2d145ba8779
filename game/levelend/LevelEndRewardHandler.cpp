/*
 * Offers one football for a video and records the answer. OnEnable picks the football; a finished
 * video leads to GiveReward, which saves it as owned and selected, while a decline may mark it as
 * obtainable later. Both answers set the stored progress to 0 and end in CloseMenu, which starts
 * the next level. decided_ is shared by both and cleared on each showing.
 */
#include "game/levelend/LevelEndRewardHandler.h"

#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/customization/CustomizationManager.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
constexpr double kCloseAfterRewardSeconds = 1.0;
// Stored football states: 0 is still locked, and these two values follow it. They are saved with
// the player's data, so renumbering them would change what existing saves mean.
constexpr int kObtainableByVideo = 1;
constexpr int kOwned = 2;
}  // namespace

using State = AnalyticsManagerTormaly::_rewardUnlockMenu_LevelEnd;

void LevelEndRewardHandler::OnEnable() {
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::Shown);
  decided_ = false;
  EnableButtons(true);
  // Read anew on each showing and kept, so the football displayed is the one that the reward or
  // the decline later writes.
  rewardedFootballIndex = GenericVariables::getLevelEndRewardedFootballIndex();
  if (CustomizationManager* c = CustomizationManager::Instance.get()) c->ChangeSelectedFootball(UIFootball.get(), rewardedFootballIndex);
}

void LevelEndRewardHandler::EnableButtons(bool active) {
  if (getNowRewardBtn) getNowRewardBtn->SetActive(active);
  if (noThanksBtn) noThanksBtn->SetActive(active);
}

void LevelEndRewardHandler::OnClickGetNowBtn() {
  // The decision stays open while the video runs, so declining is still possible if no reward
  // comes back.
  if (decided_) return;
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::Reward_Clicked);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  engine::Ref<LevelEndRewardHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // A video that ends after the scene moved on finds this panel gone and grants nothing.
      if (self && self->gameObject().activeInHierarchy()) self->GiveReward();
    });
}

void LevelEndRewardHandler::GiveReward() {
  // Two presses can start two requests; the second callback to arrive stops here.
  if (decided_) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::Reward_Complete);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->footballUnlockSound);
  // The close waits one second, so the saves below are finished before the next level is
  // requested.
  StartCoroutine(delayCloseMenu());
  GenericVariables::saveUnlockedFootballWithStatus(rewardedFootballIndex, kOwned);
  GenericVariables::setSelectedFootball(rewardedFootballIndex);
  // Left at full, the stored bar would bring this offer back after the next passed level.
  GenericVariables::setRewardProgress(0);
}

engine::Coroutine LevelEndRewardHandler::delayCloseMenu() {
  EnableButtons(false);
  co_await engine::WaitForSecondsRealtime(kCloseAfterRewardSeconds);
  CloseMenu();
}

void LevelEndRewardHandler::OnClickNoThanksBtn() {
  if (decided_) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->RewardUnlockMenu_LevelEnd(State::No_Thanks);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // Declining keeps a football the player already owns; only a locked one becomes obtainable.
  if (GenericVariables::checkUnlockedFootballWithStatus(rewardedFootballIndex) == 0)
    GenericVariables::saveUnlockedFootballWithStatus(rewardedFootballIndex, kObtainableByVideo);
  GenericVariables::setRewardProgress(0);
  EnableButtons(false);
  CloseMenu();
}

// Has no decided_ test of its own, so callers must have settled the choice first. The load runs on
// the manager because this panel is switched off right after.
void LevelEndRewardHandler::CloseMenu() {
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->StartCoroutine(gm->delayLoadNextLevel());
  gameObject().SetActive(false);
}

}  // namespace game
