#pragma once
// The main menu over the level that is built behind it: play, the panels of the long game
// (football, country, achievements, trophy, shop, fortune wheel), the free magnet once per
// install on a zone level and the boosts for videos. It is shown over the first level of every
// run (play then starts from its play button, not by itself) and from the HUD's menu button.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

class FlagView;

class MainMenuHandler : public engine::Component {
 public:
  static inline engine::Ref<MainMenuHandler> Instance;
  // Set by the app at start: the next level built opens with the menu over it.
  static inline bool showAtRunStart = false;

  engine::Ref<engine::GameObject> playButton, freeMeganetBtn, meganetBtn, strengthBtn, flyingRewardButton, achivementButton,
      footballCustomizationButton, trophyButton, countrySelectionButton, shopButton, fortuneWheelButton;
  engine::Ref<FlagView> flagImage;
  engine::Ref<engine::Label> playerNameText;
  int flyingRewardCoins = 300;
  float visibilityDelaySeconds = 0.1f;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void OnClickPlayClassicButton();
  void OnClickPlayTournamnetButton();
  void OnClickTrophyPanelButton();
  void OnClickCountryPanelButton();
  void OnClickFootballSelectionPanelButton();
  void OnClickPlayerSelectionPanelButton();
  void OnClickAchivementPanelButton();
  void OnClickShopPanelButton();
  void OnClickFortuneWheelButton();
  void OnClickMagentRewardButton();
  void OnClickFreeMagnetButton();
  void OnClickStrengthRewardButton();
  void OnClickGetCoinsRewardButton();
  void GiveMagnetReward();
  void GiveStrengthReward();
  void GiveCoinsReward();

  void SetProfileFlagAndPlayerName();
  void EnableMagnetButton();
  // The visibility pass by progress, at once (CheckMenuButtonToEnable runs it after its wait).
  void ApplyVisibility();

 private:
  engine::Coroutine CheckMenuButtonToEnable();
  engine::Coroutine StartMenuMusic();
  void HideMenu();
};

}  // namespace game
