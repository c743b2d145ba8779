/*
 * Offers a level skip for a rewarded video. The tap is reported to analytics first, then the ad
 * gateway is asked, and its callback reports the completion and logs it.
 */
#include "game/levelend/SkipLevelPopUpHandler.h"

#include "engine/core/Log.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/sound/SoundManager.h"

namespace game {

using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;

void SkipLevelPopUpHandler::Awake() {
  // A second instance leaves the registered one in place.
  if (!Instance) Instance = this;
}

void SkipLevelPopUpHandler::OnClickSkipLevelBtn() {
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Skip_Level_Clicked, State::Menu_Events);
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  engine::Ref<SkipLevelPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      // The video outlasts this call, so the pop-up is tested again before the reward runs.
      if (self) self->SkipLevelRewardGiven();
    });
}

void SkipLevelPopUpHandler::SkipLevelRewardGiven() {
  AnalyticsManagerTormaly::Instance()->Event_Transitions(Trigger::Skip_Level_Complete, State::Menu_Events);
  engine::Log::Info("Skip Level Reward Completed");
}

void SkipLevelPopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // Closing only deactivates the object, so Instance stays set.
  gameObject().SetActive(false);
}

}  // namespace game
