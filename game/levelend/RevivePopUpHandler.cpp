/*
 * Offers a revive for a rewarded video. The tap is reported to analytics before the ad gateway is
 * asked, and the gateway's callback reports the completion, plays a sound and logs.
 */
#include "game/levelend/RevivePopUpHandler.h"

#include "engine/core/Log.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/sound/SoundManager.h"

namespace game {

using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;

void RevivePopUpHandler::Awake() {
  // The first instance to wake keeps the slot; a later one does not replace it.
  if (!Instance) Instance = this;
}

void RevivePopUpHandler::OnClickReviveLevelBtn() {
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Revive_Reward_Clicked, State::Menu_Events);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  engine::Ref<RevivePopUpHandler> self(this);
  // With no gateway the tap is still counted, but no video is asked for and no reward follows.
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // Tested because the pop-up may be gone by the time the video ends.
      if (self) self->ReviveLevelRewardGiven();
    });
}

void RevivePopUpHandler::ReviveLevelRewardGiven() {
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Revive_Reward_Complete, State::Menu_Events);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->normalRewardSound);
  engine::Log::Info("Revive Level Reward Complete and Given");
}

void RevivePopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

}  // namespace game
