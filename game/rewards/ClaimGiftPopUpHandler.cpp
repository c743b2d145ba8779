/*
 * Freezes play while one still-locked chest football is offered, and gives time, canvas and header
 * bars back when the pop-up is disabled. OnEnable leaves the football on offer in
 * rewardFootballNumber, which both choices read. The unlock click goes through a rewarded video
 * whose callback grants the football, while no-thanks records it as obtainable. Either choice sets
 * decided_, so one showing is settled once, and both end in CloseManu.
 */
#include "game/rewards/ClaimGiftPopUpHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/player/SelectedFootball.h"
#include "game/customization/CustomizationManager.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Saved statuses; the 0 compared with further down is a football still locked.
constexpr int kObtainableByVideo = 1;
constexpr int kOwned = 2;
using Gift = AnalyticsManagerTormaly::GiftBox;

void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void ClaimGiftPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void ClaimGiftPopUpHandler::OnEnable() {
  AnalyticsManagerTormaly::Instance()->GiftBoxReward(Gift::UnlockGiftBox_InGameplay_RW_Show);
  engine::Time::SetTimeScale(0);
  // Left true from an earlier showing, this would make both buttons do nothing.
  decided_ = false;
  Show(unlockbtn, true);
  Show(nothanksbtn, false);
  StartCoroutine(EnableNoThanksButton());
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->EnableDisableGameplayCanvas(false);
  ShowHeaderBars(false);
  if (FetchFootballReward()) {
    engine::Log::Info("Gift Football available");
  } else {
    engine::Log::Info("No Gift Football available");
    // Nothing to unlock: only the way out is offered, at once.
    Show(unlockbtn, false);
    Show(nothanksbtn, true);
  }
}

void ClaimGiftPopUpHandler::OnDisable() {
  engine::Time::SetTimeScale(1);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->EnableDisableGameplayCanvas(true);
  ShowHeaderBars(true);
}

// Toggles the bonus text in a bonus level and the zone bar otherwise, including when there is no
// GameplayManager to ask.
void ClaimGiftPopUpHandler::ShowHeaderBars(bool show) {
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  GameplayManager* gm = GameplayManager::Instance.get();
  if (!header) return;
  if (gm && gm->isBonusLevel())
    header->EnableDisbleBonusText(show);
  else
    header->EnableDisbleZoneHeaderBar(show);
}

engine::Coroutine ClaimGiftPopUpHandler::EnableNoThanksButton() {
  // The wait has to run on real time: OnEnable set the time scale to 0, so scaled time stands
  // still.
  co_await engine::WaitForSecondsRealtime(noThanksDelay);
  // The gift may have been taken during the wait, and then the button stays hidden.
  if (!decided_) Show(nothanksbtn, true);
}

// Also sets rewardFootballNumber. With statuses 2, 1, 0 in list order the third football is
// offered; when none has status 0 the number ends at -1, which the unlock methods refuse.
bool ClaimGiftPopUpHandler::FetchFootballReward() {
  for (int f : GenericVariables::ChestBoxFootballs) {
    rewardFootballNumber = f;
    if (GenericVariables::checkUnlockedFootballWithStatus(f) == 0) {
      if (CustomizationManager* c = CustomizationManager::Instance.get()) c->ChangeSelectedFootball(UIFootball.get(), f);
      return true;
    }
  }
  rewardFootballNumber = -1;
  return false;
}

void ClaimGiftPopUpHandler::OnClickUnlockGiftBtn() {
  if (decided_ || rewardFootballNumber < 0) return;
  AnalyticsManagerTormaly::Instance()->GiftBoxReward(Gift::UnlockGiftBox_InGameplay_RW_Hit);
  Play(&SoundManager::clickSound);
  engine::Ref<ClaimGiftPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // The reward arrives later, so the pop-up must still exist and be open before anything is
      // granted.
      if (self && self->gameObject().activeInHierarchy()) self->GiftUnlockedReward();
    });
}

void ClaimGiftPopUpHandler::GiftUnlockedReward() {
  // Checked again here because two clicks before the first reward can each leave a callback;
  // decided_ is set before the grant so that one gets through.
  if (decided_ || rewardFootballNumber < 0) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->GiftBoxReward(Gift::UnlockGiftBox_InGameplay_RW_Claim);
  engine::Log::Info("Gift Reward Complete and Given");
  Play(&SoundManager::footballUnlockSound);
  GenericVariables::saveUnlockedFootballWithStatus(rewardFootballNumber, kOwned);
  SelectedFootball::PutInPlay(rewardFootballNumber);
  Show(unlockbtn, false);
  Show(nothanksbtn, false);
  StartCoroutine(CloseAfterVideo());
}

engine::Coroutine ClaimGiftPopUpHandler::CloseAfterVideo() {
  // The video puts back the time scale it found (0, under this pop-up) when it closes; close
  // after it, so play resumes instead of staying frozen.
  co_await engine::WaitUntil([] { return !engine::AdService::IsShowing(); });
  CloseManu();
}

void ClaimGiftPopUpHandler::OnClickNoThanksBtn() {
  if (decided_) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->GiftBoxReward(Gift::UnlockGiftBox_InGameplay_No_Thanks);
  Play(&SoundManager::clickSound);
  // An owned football stays owned; -1 names no football.
  if (rewardFootballNumber >= 0 && GenericVariables::checkUnlockedFootballWithStatus(rewardFootballNumber) == 0)
    GenericVariables::saveUnlockedFootballWithStatus(rewardFootballNumber, kObtainableByVideo);
  CloseManu();
}

void ClaimGiftPopUpHandler::CloseManu() { gameObject().SetActive(false); }

}  // namespace game
