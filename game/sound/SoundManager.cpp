#include "game/sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "game/player/GenericVariables.h"

namespace game {

void SoundManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void SoundManager::OnEnable() {
  if (Instance.get() != this) return;
  CheckIfSoundEnableDisable();
  CheckIfMusicEnableDisable();
}

void SoundManager::PlayEffect(const engine::AudioClip& _clip) {
  if (!_effectSource) return;
  _effectSource->clip = _clip;
  _effectSource->Play();
}

void SoundManager::PlayEffectComplete(const engine::AudioClip& _clip) {
  if (!_effectSource || _effectSource->isPlaying()) return;
  PlayEffect(_clip);
}

void SoundManager::PlayEffectGrunts() {
  if (gruntsSounds.empty()) return;
  PlayEffect(gruntsSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gruntsSounds.size())))]);
}

void SoundManager::PlayEffectLoop(const engine::AudioClip& _clip) {
  if (!_loopSource) return;
  _loopSource->clip = _clip;
  _loopSource->Play();
}

void SoundManager::CueEffectLoop(const engine::AudioClip& _clip) {
  if (_loopSource) _loopSource->Cue(_clip);
}

void SoundManager::StopEffectLoop() {
  if (_loopSource) _loopSource->Stop();
}

void SoundManager::PlayMenuMusic() {
  StopEffectLoop();
  if (!_musicSource) return;
  _musicSource->clip = menuBG;
  _musicSource->Play();
}

void SoundManager::StopMenuMusic() {
  if (_musicSource) _musicSource->Stop();
}

void SoundManager::CheckIfSoundEnableDisable() {
  int s = GenericVariables::getSoundStatus();
  if (s != 0 && s != 1) return;
  for (auto* src : {_effectSource.get(), _loopSource.get()})
    if (src) src->volume = static_cast<float>(s) * GenericVariables::getSoundVolume();
  engine::Log::Info(s == 1 ? "Sound On" : "Sound Off");
}

void SoundManager::CheckIfMusicEnableDisable() {
  int m = GenericVariables::getMusicStatus();
  if ((m != 0 && m != 1) || !_musicSource) return;
  _musicSource->volume = static_cast<float>(m) * GenericVariables::getMusicVolume();
}

void SoundManager::Vibrate() {
  if (GenericVariables::getVibrationStatus() == 1) engine::Device::Vibrate();
}

}  // namespace game
