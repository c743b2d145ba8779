#pragma once
// The panels of the game by their registry field, and what the floors below the panels may ask
// of the pop-up registry: show or hide a panel, see whether it is shown. The registry installs
// itself when it is created; while none is installed a show changes nothing and nothing is shown.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/player/GameEvent.h"

namespace game {

// field, operation (in authored order)
#define KA_POPUP_PANELS(X)                                           \
  X(_mainMenuPopUp, MainMenuPopUpEnableDisable)                      \
  X(_headerCoinsObject, HeaderCoinsEnableDisable)                    \
  X(_headerKeysObject, HeaderKeysEnableDisable)                      \
  X(_tutorialPopUp, TutorialPopUpEnableDisable)                      \
  X(_trophyPopUp, TrophyPopUpEnableDisable)                          \
  X(_tournamentPopUp, TournamentPopUpEnableDisable)                  \
  X(_skipLevelPopUp, SkipLevelPopUpEnableDisable)                    \
  X(_shopPopUp, ShopPopUpEnableDisable)                              \
  X(_revivePopUp, RevivePopUpEnableDisable)                          \
  X(_noInternetPopUp, NoInternetPopUpEnableDisable)                  \
  X(_levelPassedPopUp, LevelPassedPopUpEnableDisable)                \
  X(_dailyRewardPopUp, DailyRewardPopUpEnableDisable)                \
  X(_countrySelectionPopUp, CountrySelectionPopUpEnableDisable)      \
  X(_claimGiftPopUp, ClaimGiftPopUpEnableDisable)                    \
  X(_claimCoinsPopUp, ClaimCoinsPopUpEnableDisable)                  \
  X(_chestRoomPopUp, ChestRoomPopUpEnableDisable)                    \
  X(_footballSelectionPopUp, FootballSelectionPopUpEnableDisable)    \
  X(_loadingPopUp, LoadingPopUpEnableDisable)                        \
  X(_tapToContinuePopUp, TapToContinuePopUpEnableDisable)            \
  X(_notEnoughCoinsPopUp, NotEnoughCoinsPopUpEnableDisable)          \
  X(_achivementsPopUp, AchivementsPopUpEnableDisable)                \
  X(_levelFailedPopUp, LevelFailedPopUpEnableDisable)                \
  X(_levelEndRewardPopUp, LevelEndRewardPopUpEnableDisable)          \
  X(_noRewardAvailablePopUp, NoRewardAvailablePopUpEnableDisable)    \
  X(_handTutorialPopUp, HandTutorialPopUpEnableDisable)              \
  X(_rewardProgressPopUp, RewardProgressPopUpEnableDisable)          \
  X(_comboRewardPopUp, ComboRewardPopUpEnableDisable)                \
  X(_fortuneWheelPopUp, FortuneWheelPopUpEnableDisable)            \
  X(_pauseMenuPopUp, PauseMenuPopUpEnableDisable)                  \
  X(_settingsPopUp, SettingsPopUpEnableDisable)

// The registry's fields, in authored order.
const std::vector<std::string>& PanelFieldNames();

class PanelSwitch {
 public:
  virtual ~PanelSwitch() = default;
  // The panel's object, or null for an unknown field or an empty one.
  virtual engine::GameObject* PanelObject(const std::string& field) = 0;
  // A panel that covers play is shown (any but the hint and the header's counters).
  virtual bool AnyCoveringPanelShown() const = 0;

  static inline Hook<PanelSwitch> installed;
  static PanelSwitch* Active() { return installed.get(); }
  static void Show(const std::string& field, bool show);
  static bool Shown(const std::string& field);
  // False while no registry is installed.
  static bool PitchCovered();
};

}  // namespace game
