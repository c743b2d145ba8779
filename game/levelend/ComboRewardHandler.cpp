/*
 * Lets the player multiply the earned coins by watching a video, or continue without them. While
 * the panel is open, Update keeps the multiplier reading current; a finished video leads through
 * RewardCoins to MoveCoins, which pays and then starts the next level. Continuing loads the level
 * directly. Both outcomes check and set decided_, so one showing ends in one of them, and OnEnable
 * clears it for the next.
 */
#include "game/levelend/ComboRewardHandler.h"

#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/level/GameplayManager.h"
#include "game/perks/CoinPayout.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
constexpr double kLoadAfterPaySeconds = 0.5;
constexpr double kHideAfterLoadSeconds = 1.0;
using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;
}  // namespace

void ComboRewardHandler::OnEnable() {
  decided_ = false;
  EnableButtons(true);
  multiplier.Begin();
  if (coinsText) coinsText->SetText(std::to_string(earnedCoins));
}

void ComboRewardHandler::Update() {
  if (multiplier.movePointer) SelectMultiplier();
}

void ComboRewardHandler::EnableButtons(bool active) {
  if (claimRewardButton) claimRewardButton->SetActive(active);
  if (continueButton) continueButton->SetActive(active);
}

void ComboRewardHandler::OnClickGetComboReward() {
  // decided_ is tested but not set here, so a video that never reports a reward leaves both
  // buttons working.
  if (decided_) return;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Combo_Reward_Clicked, State::Menu_Events);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  engine::Ref<ComboRewardHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self && self->gameObject().activeInHierarchy()) self->RewardCoins();
    });
}

void ComboRewardHandler::RewardCoins() {
  if (decided_) return;
  decided_ = true;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Combo_Reward_Completed, State::Menu_Events);
  EnableButtons(false);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->normalRewardSound);
  StartCoroutine(MoveCoins());
}

engine::Coroutine ComboRewardHandler::MoveCoins() {
  // The sweep ends before its value is used for the payout. The product is cut to whole coins: 3
  // times 50 pays 150.
  multiplier.Stop();
  FlyCoinsToHeader(multiplier.pointer.get(), static_cast<int>(multiplier.multiplierValue * static_cast<float>(earnedCoins)));
  co_await engine::WaitForSeconds(kLoadAfterPaySeconds);
  // Started on the manager, so the load does not run on the panel that is switched off below.
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->StartCoroutine(gm->delayLoadNextLevel());
  co_await engine::WaitForSeconds(kHideAfterLoadSeconds);
  gameObject().SetActive(false);
}

void ComboRewardHandler::OnClickContinueBtn() {
  if (decided_) return;
  decided_ = true;
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  if (GameplayManager* gm = GameplayManager::Instance.get()) gm->LoadNextLevel();
  gameObject().SetActive(false);
}

}  // namespace game
