/*
 * Runs a coin offer panel: the claim button asks the ad gateway for a rewarded video, whose
 * callback runs CoinsGiven, and the close button hides the panel.
 */
#include "game/rewards/ClaimCoinsPopUpHandler.h"

#include "engine/core/Log.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

void ClaimCoinsPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void ClaimCoinsPopUpHandler::OnClickClaimCoinsRewardBtn() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  // The video can outlast this panel, so the callback keeps a Ref and tests it before calling in.
  engine::Ref<ClaimCoinsPopUpHandler> self(this);
  if (RewardReceivedHandler* gateway = RewardReceivedHandler::Instance.get())
    gateway->ShowRewardAd([self] {
      if (self) self->CoinsGiven();
    });
}

void ClaimCoinsPopUpHandler::CoinsGiven() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->normalRewardSound);
  engine::Log::Info("Claim Coins Reward Complete and Given");
}

void ClaimCoinsPopUpHandler::OnClickClosePanel() {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->clickSound);
  gameObject().SetActive(false);
}

}  // namespace game
