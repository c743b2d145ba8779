#pragma once
// Every sound of the game on three channels: effects (one at a time), the level ambience loop
// and the menu music. The sound and music switches are applied as channel volumes.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> _effectSource, _loopSource, _musicSource;
  engine::AudioClip clickSound, shootSound, coinCollectFromGroundSound, filderKickSound, slideSound, magnetSound,
      confettiSound, levelPassedSound, levelFailSound, rewardFillSound, normalRewardSound, strengthSound,
      footballUnlockSound, menuBG;
  std::vector<engine::AudioClip> gruntsSounds;

  void Awake() override;
  void OnEnable() override;

  void PlayEffect(const engine::AudioClip& _clip);
  void PlayEffectComplete(const engine::AudioClip& _clip);
  void PlayEffectGrunts();
  void PlayEffectLoop(const engine::AudioClip& _clip);
  // The level's ambience is made ahead, while the level is set up, so it starts on time.
  void CueEffectLoop(const engine::AudioClip& _clip);
  void StopEffectLoop();
  void PlayMenuMusic();
  void StopMenuMusic();
  void CheckIfSoundEnableDisable();
  void CheckIfMusicEnableDisable();

  // Vibrates once when the player's vibration switch is exactly on.
  static void Vibrate();
};

}  // namespace game
