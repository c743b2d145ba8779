#pragma once
// The pause menu, opened by Escape (or a gamepad's B, Back or Start) during play: Resume,
// Settings, Main Menu and Quit. While it is shown the game's time stands still; its close (and
// Escape again) resumes.
#include "engine/core/Engine.h"

namespace game {

class PauseMenuPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<PauseMenuPopUpHandler> Instance;

  engine::Ref<engine::GameObject> resumeButton, settingsButton, mainMenuButton, quitButton;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickResume();
  void OnClickSettings();
  // The level is left and opens again under the main menu.
  void OnClickMainMenu();
  // The run ends; the store is committed as at any quit.
  void OnClickQuit();

  // A level is in play with nothing over it: the moment a pause makes sense.
  static bool CanPause();
  static void Show();

 private:
  float timeScaleBefore_ = 1;
  bool stopped_ = false;
};

}  // namespace game
