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
#include "game/perks/CoinPayout.h"

namespace game {

class HeaderBarHandler : public engine::Component, public CoinCounter {
 public:
  static inline engine::Ref<HeaderBarHandler> Instance;

  engine::Ref<engine::GameObject> headerMainPanel;
  engine::Ref<engine::Image> coinImage;
  engine::Ref<engine::Label> coinsText;
  std::array<engine::Ref<engine::GameObject>, 3> keys;
  engine::Ref<engine::GameObject> settingBar;
  bool settingCheck = true;      // the settings bar is closed
  bool SettingEnable = false;    // the bar's animation parameter: true opens it
  engine::Ref<engine::GameObject> settingSwitches;  // the part of the bar that opens and closes
  engine::Ref<engine::Image> musicImage, soundImage, vibrationImage;
  engine::Ref<engine::GameObject> zoneHeaderBar;
  engine::Ref<engine::GameObject> zoneInnerPanel;
  engine::Ref<engine::GameObject> currentZoneindication;
  engine::Ref<engine::GameObject> NextZoneindication;
  engine::Ref<engine::Label> currentZoneText;
  engine::Ref<engine::Label> nextZoneText;
  std::string zoneOnSprite = "zone_on", zoneOffSprite = "zone_off";
  engine::Prefab zoneMarkerTemplate;
  engine::Vec2 zoneMarkerSize{56, 56};  // reference units; the markers share the bar's width evenly
  engine::Prefab footballMarkerTemplate;
  engine::Ref<engine::GameObject> bonusText;
  std::vector<engine::Ref<engine::GameObject>> subLevelIndicationList;

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Coroutine HideSettingBarLater();
  void SetSettingEnable(bool open);
  static void DrawSwitch(const engine::Ref<engine::Image>& icon, bool on);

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
  void OnClickSettingButton();
  void OnClickMusicButton();
  // The bar's last button: the settings panel with the volumes, text size and progress reset.
  void OnClickMoreSettingsButton();
  void OnClickSoundButton();
  void OnClickVibrationButton();
  void ResetSettingBar();
  static constexpr engine::Color kSwitchOn{1, 1, 1, 1};
  static constexpr engine::Color kSwitchOff{0.5f, 0.5f, 0.5f, 1};
  engine::Image* CoinImage() const { return coinImage.get(); }
  engine::Label* CoinText() const { return coinsText.get(); }
  engine::GameObject* CoinIcon() const override { return coinImage ? &coinImage->gameObject() : nullptr; }
  engine::Label* CoinLabel() const override { return CoinText(); }
};

}  // namespace game
