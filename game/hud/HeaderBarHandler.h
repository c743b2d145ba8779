#pragma once
// The strip along the top of the screen: coin counter and key icons. Coin flights land on its
// coin icon and label.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

class HeaderBarHandler : public engine::Component {
 public:
  static inline engine::Ref<HeaderBarHandler> Instance;

  engine::Ref<engine::GameObject> headerMainPanel;
  engine::Ref<engine::Image> coinImage;
  engine::Ref<engine::Label> coinsText;
  std::array<engine::Ref<engine::GameObject>, 3> keys;
  engine::Ref<engine::GameObject> zoneHeaderBar;
  engine::Ref<engine::GameObject> bonusText;
  std::vector<engine::Ref<engine::GameObject>> subLevelIndicationList;

  void Awake() override;
  void OnEnable() override;

  void SetUpperBarCoins();
  void SetUpperBarKeys();
  void EnableDisableHeaderPanel(bool check);
  // Removes the zone markers and hides the zone bar and the bonus label.
  void ResetZoneBar();
  engine::Image* CoinImage() const { return coinImage.get(); }
  engine::Label* CoinText() const { return coinsText.get(); }
};

}  // namespace game
