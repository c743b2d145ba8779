/*
 * Pays a fixed sum of coins once a rewarded ad has finished, then closes the pop-up. The ad's
 * callback leads to GiveCoins, which hides both buttons and starts the coroutine that flies the
 * coins and closes the menu after closeDelay. OnEnable clears paid_, so one showing pays at most
 * once.
 */
#include "game/rewards/NoEnoughCoinsHandler.h"

#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/perks/CoinPayout.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;
void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}
}  // namespace

void NoEnoughCoinsHandler::OnEnable() {
  paid_ = false;
  EnableButtons(true);
}

void NoEnoughCoinsHandler::EnableButtons(bool active) {
  if (nothanksBtn) nothanksBtn->SetActive(active);
  if (getNowCoinsBtn) getNowCoinsBtn->SetActive(active);
}

void NoEnoughCoinsHandler::OnClickGetNowCoinsRewardBtn() {
  if (paid_) return;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::GetCoins_Reward_Clicked, State::Menu_Events);
  Play(&SoundManager::clickSound);
  // The ad may end after the pop-up has gone, so the callback tests both the reference and the
  // active state; with the pop-up closed nothing is paid.
  engine::Ref<NoEnoughCoinsHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self && self->gameObject().activeInHierarchy()) self->GiveCoins();
    });
}

void NoEnoughCoinsHandler::GiveCoins() {
  // The button stays live until a payment, so more than one ad may be requested; the first
  // callback pays and later ones stop here.
  if (paid_) return;
  paid_ = true;
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::GetCoins_Reward_Complete, State::Menu_Events);
  Play(&SoundManager::normalRewardSound);
  EnableButtons(false);
  StartCoroutine(delayInGivingCoins());
}

engine::Coroutine NoEnoughCoinsHandler::delayInGivingCoins() {
  // The flight starts from the button, which stays in place while hidden.
  FlyCoinsToHeader(getNowCoinsBtn.get(), coinsValue);
  EnableButtons(false);
  co_await engine::WaitForSecondsRealtime(closeDelay);
  CloseMenu();
}

void NoEnoughCoinsHandler::OnClickNoThanksBtn() {
  Play(&SoundManager::clickSound);
  CloseMenu();
}

void NoEnoughCoinsHandler::CloseMenu() { gameObject().SetActive(false); }

}  // namespace game
