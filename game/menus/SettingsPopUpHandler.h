#pragma once
// The settings panel: the music and effects switches each beside a volume bar with its - and +,
// the vibration switch, the text size, the language, and "Reset progress" behind a confirmation (the settings
// themselves are kept). Opened from the header's settings bar and the pause menu.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class SettingsPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<SettingsPopUpHandler> Instance;

  engine::Ref<engine::Image> musicSwitch, soundSwitch, vibrationSwitch;
  engine::Ref<engine::Image> musicBar, soundBar;  // filled to the volume
  engine::Ref<engine::Label> musicValue, soundValue, textSizeValue, languageValue;
  struct Choice {
    std::string code, name;
  };
  std::vector<Choice> languages;  // the languages the game has texts in, English first
  // Set while the scene is rebuilt for a new language, so the panel opens again in it.
  static inline bool reopenAfterLoad = false;
  engine::Ref<engine::GameObject> resetButton, resetConfirm;
  float textScales[3] = {0.85f, 1.0f, 1.2f};
  float volumeStep = 0.1f;

  void Awake() override;
  void OnEnable() override;

  void OnClickMusicSwitch();
  void OnClickSoundSwitch();
  void OnClickVibrationSwitch();
  void OnClickMusicDown() { StepVolume(true, -1); }
  void OnClickMusicUp() { StepVolume(true, +1); }
  void OnClickSoundDown() { StepVolume(false, -1); }
  void OnClickSoundUp() { StepVolume(false, +1); }
  void OnClickTextSize();
  // The next language: the scene is built again in it, with this panel open.
  void OnClickLanguage();
  void OnClickResetProgress();
  void OnClickConfirmReset();
  void OnClickCancelReset();
  void OnClickClosePanel();

  // Draws every control from the stored settings.
  void Refresh();
  // The stored text size on every label (at start and when it changes).
  static void ApplyTextSize(const float (&scales)[3]);

 private:
  void StepVolume(bool music, int direction);
};

}  // namespace game
