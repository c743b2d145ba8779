#pragma once
// The chest room: each tap on a closed chest spends a key and opens it. Chests pay coins; the
// last key of a best-reward series (the first visit, or three keys bought with a video) wins the
// first chest football still locked. Once the keys are spent, continue goes to the next level.
#include <string>
#include <vector>

#include "game/content/LevelEndContent.h"
#include "engine/core/Engine.h"
#include "game/rules/ChestKeys.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/AnimatedElement.h"

namespace game {

struct ChestBoxDetails {
  engine::Ref<engine::GameObject> chestBox;    // the closed chest (its button)
  engine::Ref<engine::GameObject> RewardBase;  // what shows once it is open
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Label> textToShow;
  engine::Ref<AnimatedElement> chestAnimator;  // the closed chest's animator
};

class ChestRoomPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<ChestRoomPopUpHandler> Instance;

  std::vector<ChestBoxDetails> _chestBoxDetails;
  engine::Ref<engine::GameObject> ContinueButton;
  engine::Ref<engine::GameObject> Keys3xButton;
  std::vector<engine::Ref<engine::GameObject>> KeysArray;
  engine::Ref<engine::Image> BestRewardImage;
  std::string CoinSprite = "coin";
  engine::Color CoinTint{1, 0.8f, 0.1f, 1};  // the coin picture's colour; a football shows in its own
  int keysCollected = 0;
  int PressedBoxNumber = 0;
  int CoinsAmountReward = 0;
  int RewardFootballNumber = 0;
  int RewardFootballImageNumber = 0;
  bool Key3XButtonPressed = false;
  bool SpecialRewardAvailable = false;

  // Authored: keys a series spends, the coin amounts a chest may pay, the wait before continue
  // and the label of a won football.
  int keysPerRoom = LevelEndContent::kKeysPerRoom;  // levelend.json
  std::vector<int> coinSteps{50, 100, 150, 200};
  float continueDelay = 2.0f;
  std::string bestRewardLabel = "BALL";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickChestBox(int boxNumber);
  void OnClickGet3xKeysBtn();
  void give3xKeysReward();
  void OnClickContinueButton();

  void EnableAllChestBoxes();
  void UpdateCollectedKeys();
  bool FetchFootballReward();
  void disableKeys();
  void DisableSpecificChestBox();
  ChestOpening ShowUnlockedRewardAfterChestPress(int keysBefore);
  void GiveCoinReward();
  void GiveFootballReward();
  void GenerateRandomCoins();
  void BoxIdleAnimationPlay();
  void BoxScaleUpDownAnimationPlay();
  void EnableDisbaleKeys3xButton(bool active);
  void EnableDisableContinueButton(bool Value);

  int ClosedChests() const;

 private:
  engine::Coroutine ShowContinueLater();
  engine::Coroutine closeMenu();
  void PlayOnClosedChests(const char* state);
  bool leaving_ = false;
};

}  // namespace game
