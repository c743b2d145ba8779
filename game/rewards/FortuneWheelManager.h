#pragma once
// The fortune wheel: ten 36-degree sectors, one free spin per showing. The wheel turns for a few
// seconds on a smoother-step curve to a sector drawn uniformly before the spin, pays its prize
// (coins through the fly-to-counter animation, or a key) a little later, and then offers the back
// button and, outside the gameplay scene, one more spin for a video.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/MenuContent.h"

namespace game {

enum class WatchAdState { notWatched = 0, Watched = 1 };

class FortuneWheelManager : public engine::Component {
 public:
  static inline engine::Ref<FortuneWheelManager> Instance;

  bool _isStarted = false;
  std::array<float, 10> _sectorsAngles{};
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  float spinSeconds = 4;
  float wait3Sec = 3;
  engine::Ref<engine::Button> TurnButton;
  engine::Ref<engine::GameObject> WatchAdButton;
  engine::Ref<engine::GameObject> Backbutton;
  engine::Ref<engine::GameObject> Pin;
  engine::Ref<engine::GameObject> Circle;
  engine::Ref<engine::GameObject> Timer;
  int TurnCost = 300;
  int CurrentCoinsAmount = 1000;
  WatchAdState watchAdState_ = WatchAdState::notWatched;
  std::vector<WheelSector> sectors;  // by sector index, angles 36..360
  int keysForChestRoom = 3;
  int keyFullCoins = 20;
  float sectorRadius = 0;  // canvas units from the centre to the sector marks; 0 leaves them alone

  // The wheel's z rotation now, in degrees.
  float rotation() const { return rotation_; }
  // The sector a resting angle pays, or -1 for an angle outside the table.
  static int SectorAt(int restingAngle);
  // The smoother-step share of the turn after t seconds of a spin lasting `seconds`.
  static float Ease(float t, float seconds);

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;

  void TurnWheel();
  void watchAdClicked();
  void GiveRewardAdWatched();
  void OnClickBackButton();
  void EnableGoBackButton();

 private:
  engine::Coroutine GiveAwardByAngle();
  engine::Coroutine EnableGoBackButtonAfter(float seconds, int generation);
  void SetRotation(float degrees);
  void SetTurnUsable(bool on);

  float rotation_ = 0;
  int backGeneration_ = 0;  // bumping it cancels a pending EnableGoBackButton
};

}  // namespace game
