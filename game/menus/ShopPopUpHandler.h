#pragma once
// The shop: coins for rewarded videos. Pack 1 pays after every video; pack 2 pays its larger
// amount once its videos, counted across visits, reach the target, and then counts again from 0.
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

class ShopPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<ShopPopUpHandler> Instance;

  int rewardcoinsPack_1PriceValue = 100;
  engine::Ref<engine::Label> rewardPack_1ShownText;
  engine::Ref<engine::GameObject> rewardcoinsPack_1CoinImage;
  int rewardcoinsPack_2PriceValue = 500;
  engine::Ref<engine::Label> rewardPack_2ShownText;
  engine::Ref<engine::GameObject> rewardcoinsPack_2CoinImage;
  int totalAdsToWatched = 3;
  engine::Ref<engine::Label> rewardPack_2Text;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;

  void OnClickRewardPack_1_Btn();
  void OnClickRewardPack_2_Btn();
  void RewardPackOne();
  void RewardPackTwo();
  void OnClickClosePanel();

 private:
  void ShowCount(int count);
};

}  // namespace game
