#pragma once
// The gift picked up in a level: play stops and the first chest football still locked is offered
// for a video. Taking it puts it on the ball in play at once; declining makes it obtainable later.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace game {

class ClaimGiftPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<ClaimGiftPopUpHandler> Instance;

  engine::Ref<engine::Image> giftImage;
  engine::Ref<engine::Image> UIFootball;
  engine::Ref<engine::GameObject> unlockbtn;
  engine::Ref<engine::GameObject> nothanksbtn;
  int rewardFootballNumber = -1;  // -1: every chest football is already unlocked or obtainable
  float noThanksDelay = 2.0f;     // authored: seconds of real time before no-thanks appears

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickUnlockGiftBtn();
  void GiftUnlockedReward();
  void OnClickNoThanksBtn();
  bool FetchFootballReward();
  void CloseManu();

 private:
  engine::Coroutine EnableNoThanksButton();
  engine::Coroutine CloseAfterVideo();
  void ShowHeaderBars(bool show);
  bool decided_ = false;
};

}  // namespace game
