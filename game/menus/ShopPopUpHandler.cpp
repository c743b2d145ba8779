/*
 * Pays coins for videos in two steps: a click passes the reward gateway a callback, and the
 * matching RewardPack method runs from it. Progress towards the second pack lives in
 * GenericVariables, while the coins of both packs travel through FlyCoins.
 */
#include "game/menus/ShopPopUpHandler.h"

#include "game/ads/RewardReceivedHandler.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;

void ShopPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void ShopPopUpHandler::OnDestroy() {
  // A duplicate being destroyed must not empty the slot held by another shop.
  if (Instance.get() == this) Instance.reset();
}

void ShopPopUpHandler::ShowCount(int count) {
  if (rewardPack_2Text) rewardPack_2Text->SetText(std::to_string(count) + "/" + std::to_string(totalAdsToWatched));
}

void ShopPopUpHandler::OnEnable() {
  // Reading the saved count at each opening shows progress from earlier visits, such as 2/3.
  ShowCount(GenericVariables::getRewardAdWatched_1());
  if (rewardPack_1ShownText) rewardPack_1ShownText->SetText(std::to_string(rewardcoinsPack_1PriceValue));
  if (rewardPack_2ShownText) rewardPack_2ShownText->SetText(std::to_string(rewardcoinsPack_2PriceValue));
}

void ShopPopUpHandler::OnClickRewardPack_1_Btn() {
  Report(Trigger::Reward_Coins_Pack1_Clicked, State::Shop_Event);
  Play(&SoundManager::clickSound);
  // The shop may be gone when the video ends, so the callback tests a Ref first and then gives
  // nothing.
  engine::Ref<ShopPopUpHandler> self(this);
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd([self] {
      if (self) self->RewardPackOne();
    });
}

void ShopPopUpHandler::OnClickRewardPack_2_Btn() {
  Report(Trigger::Reward_Coins_Pack2_Clicked, State::Shop_Event);
  Play(&SoundManager::clickSound);
  engine::Ref<ShopPopUpHandler> self(this);
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd([self] {
      if (self) self->RewardPackTwo();
    });
}

void ShopPopUpHandler::RewardPackOne() {
  Report(Trigger::Reward_Coins_Pack1_Complete, State::Shop_Event);
  Play(&SoundManager::normalRewardSound);
  Log::Info("Reward Pack One Received");
  FlyCoins(rewardcoinsPack_1CoinImage.get(), rewardcoinsPack_1PriceValue);
}

void ShopPopUpHandler::RewardPackTwo() {
  Play(&SoundManager::normalRewardSound);
  Log::Info("Reward Pack Two Received");
  const int count = GenericVariables::getRewardAdWatched_1() + 1;
  // The count is saved before the target test, so an unfinished series is kept. With a target of
  // 3, two videos store 1 and 2 and return; the third pays 500.
  GenericVariables::setRewardAdWatched_1(count);
  ShowCount(count);
  // Reaching or passing the target pays: a count already past it (a smaller target in a later
  // version, say) would otherwise never pay again.
  if (count < totalAdsToWatched) return;
  Report(Trigger::Reward_Coins_Pack2_Complete, State::Shop_Event);
  // The count restarts at 0 even if it had passed the target, so extra videos are not carried
  // over. The label keeps the reached count until the next video or opening.
  GenericVariables::setRewardAdWatched_1(0);
  FlyCoins(rewardcoinsPack_2CoinImage.get(), rewardcoinsPack_2PriceValue);
  Log::Info("Rewards Complete Watched and recevied");
}

void ShopPopUpHandler::OnClickClosePanel() {
  Play(&SoundManager::clickSound);
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->ShopPopUpEnableDisable(false);
}

}  // namespace game
