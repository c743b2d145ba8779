#pragma once
// Lives for the whole run: the start-up checks, the UI-block flag, the hand-over from the menu
// to play, the daily-reward check and the delayed rate-us prompt.
#include "engine/core/Engine.h"

namespace game {

class MenuManager : public engine::Component {
 public:
  static inline engine::Ref<MenuManager> Instance;

  void Awake() override;
  void OnEnable() override;

  void UICheck(bool check);
  void OnClickPlayBall();
  void CheckRewardPanelIfAvailable();
  void ShowRateUs();

 private:
  engine::Coroutine CheckForDailyRewards();
  engine::Coroutine DelayedRateUs();
  bool startupDone_ = false;
};

}  // namespace game
