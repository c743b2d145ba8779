#pragma once
// The pop-up of a lost level: retry the same level or skip it, then reload behind the curtain.
#include "engine/core/Engine.h"

namespace game {

class LevelFailedHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> retryBtn;
  engine::Ref<engine::GameObject> skipBtn;

  void OnEnable() override;
  void OnDisable() override;

  void OnClickRetryButton();
  void OnClickSkipButton();
  void SkipLevel();
  void EnableDisableButtons(bool active);

 private:
  engine::Coroutine CloseMenu();
  bool closing_ = false;  // once the level is decided no button acts again
};

}  // namespace game
