#pragma once
// The strip along the top of the screen: coin counter and key icons. Coin flights land on its
// coin icon and label.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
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
  engine::Ref<engine::GameObject> settingBar;
  bool settingCheck = true;  // the settings bar is closed
  engine::Ref<engine::GameObject> zoneHeaderBar;
  engine::Ref<engine::GameObject> zoneInnerPanel;
  engine::Ref<engine::GameObject> currentZoneindication;
  engine::Ref<engine::GameObject> NextZoneindication;
  engine::Ref<engine::Label> currentZoneText;
  engine::Ref<engine::Label> nextZoneText;
  std::string zoneOnSprite = "zone_on", zoneOffSprite = "zone_off";
  engine::Prefab zoneMarkerTemplate;
  engine::Prefab footballMarkerTemplate;
  engine::Ref<engine::GameObject> bonusText;
  std::vector<engine::Ref<engine::GameObject>> subLevelIndicationList;

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Coroutine HideSettingBarLater();

 public:

  void SetUpperBarCoins();
  void SetUpperBarKeys();
  void EnableDisableHeaderPanel(bool check);
  // Removes the zone markers and hides the zone bar and the bonus label.
  void ResetZoneBar();
  void UpdateZoneHeader();
  void EnableDisbleZoneHeaderBar(bool active);
  void EnableDisbleBonusText(bool active);
  void EnableDisableSettingBar(bool check);
  void DisableSettingButton();
  engine::Image* CoinImage() const { return coinImage.get(); }
  engine::Label* CoinText() const { return coinsText.get(); }
};

}  // namespace game
