#pragma once
// Every sound of the game on three channels: effects (one at a time), the level ambience loop
// and the menu music, and a fourth for the crowd's reactions over the ambience. The sound and
// music switches are applied as channel volumes. Effects of the pitch are panned by where they
// happen as the camera sees it; the panels' sounds stay in the middle.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> _effectSource, _loopSource, _musicSource, _crowdSource;
  engine::AudioClip clickSound, shootSound, coinCollectFromGroundSound, filderKickSound, slideSound, magnetSound,
      confettiSound, levelPassedSound, levelFailSound, rewardFillSound, normalRewardSound, strengthSound,
      footballUnlockSound, menuBG, crowdCheerSound, crowdGroanSound;
  std::vector<engine::AudioClip> gruntsSounds;

  void Awake() override;
  void OnEnable() override;

  void PlayEffect(const engine::AudioClip& _clip);
  // An effect of the pitch: panned by where it happens, louder or softer by gain (0..1).
  void PlayEffectAt(const engine::AudioClip& _clip, const engine::Vec3& where, float gain = 1.0f);
  // The crowd cheers or groans on its own channel, over the ambience and under the effects.
  void PlayCrowd(const engine::AudioClip& _clip);
  // The pan (-1 left .. +1 right) of a point as the main camera sees it; 0 without a camera.
  static float PanOf(const engine::Vec3& where);
  void PlayEffectComplete(const engine::AudioClip& _clip);
  void PlayEffectGrunts();
  void PlayEffectGruntsAt(const engine::Vec3& where);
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
