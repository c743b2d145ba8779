#pragma once
// The in-level overlay: the two boost offers (coin magnet, stronger kick), the buttons that open
// the profile, trophy, achievement and football panels, the player's badge, the tackle score and the
// final "WON " line whose coins fly to the header.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/ShownTogether.h"

namespace game {

class GameplayHudHandler : public engine::Component {
 public:
  // Set by Awake and empty before that, so callers have to test it.
  static inline engine::Ref<GameplayHudHandler> Instance;

  int scorePoints = 0;
  engine::Ref<engine::Label> finalScoreText;
  engine::Ref<engine::GameObject> magnetClickBlock;
  engine::Ref<engine::GameObject> strengthClickBlock;
  // The words and pointing hand of each free offer, shown with its blocker.
  engine::Ref<ShownTogether> magnetHints, strengthHints;
  engine::Ref<engine::GameObject> rewardStrengthBtn;
  engine::Ref<engine::GameObject> freestrengthBtn;
  engine::Ref<engine::GameObject> rewardMagnetBtn;
  engine::Ref<engine::GameObject> freeMagnetBtn;
  engine::Ref<engine::GameObject> countryBtn;
  engine::Ref<engine::GameObject> trophyBtn;
  engine::Ref<engine::GameObject> achivementBtn;
  engine::Ref<engine::GameObject> footballBtn;
  engine::Ref<engine::GameObject> flagProfileObject;
  // The level being played, counted from 1 for the player: the prefix, then the number.
  engine::Ref<engine::Label> levelNumberText;
  std::string levelLabel = "Level ";
  engine::Ref<engine::Image> flagImage;
  engine::Ref<engine::Label> playerNameText;
  // Sprite names indexed by the player's selected country flag, so their order matters.
  std::vector<std::string> countrySprites;

  void Awake() override;
  void Start() override;

  // Adds to the total rather than replacing it, so a negative value lowers it.
  void UpdateScore(int _score) { scorePoints += _score; }
  void ShowFinalScoreEarned();
  void DisablePowerUpsButton();
  void DisableOnScreenButtons();
  void EnableOnScreenButtons();
  void EnableDisableCountryButton(bool check);
  void EnableDisableTrophyButton(bool check);
  void EnableDisableAchivementButton(bool check);
  void EnableDisableFootballButton(bool check);
  void EnableDisablePlayerProfile(bool check);
  void SetProfileFlagAndPlayerName();
  void EnableMagnetButton();
  void EnableStrenghtButton();

  void OnClickFreeMagnetButton();
  void OnClickMagentRewardButton();
  void GiveMagnetReward();
  void OnClickGetFreeStrength();
  void OnClickStrengthRewardButton();
  void GiveStrengthReward();
  void OnClickConutryButton();
  void OnClickTrophyButton();
  void OnClickAchivementButton();
  void OnClickFootballButton();

 private:
  void Slide(const engine::Ref<engine::GameObject>& button, bool show, const char* logLine, const char* exitState);
  engine::Coroutine SlideIn(engine::Ref<engine::GameObject> button);
  engine::Coroutine SlideOut(engine::Ref<engine::GameObject> button, const char* exitState);
  engine::Coroutine FlyCoinsLater();
};

}  // namespace game
