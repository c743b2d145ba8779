/*
 * Plays each clip by assigning it to one of four audio sources and starting that source. One
 * instance survives scene loads and is reached through Instance. Pan and gain are set per effect,
 * while the player's switches and volumes go into the source volumes, so neither overwrites the
 * other. Volumes change only in the two CheckIf methods, which must run again after a setting
 * changes.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "game/player/GenericVariables.h"

namespace game {

namespace {
constexpr float kMaxPan = 0.8f;  // never quite all in one ear
}  // namespace

void SoundManager::Awake() {
  // A second manager destroys its own object and returns before claiming Instance.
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
  // Pan and gain stay on the shared source, so without this reset a panel sound would inherit
  // those of the last PlayEffectAt.
  _effectSource->pan = 0;
  _effectSource->gain = 1;
  _effectSource->Play();
}

float SoundManager::PanOf(const engine::Vec3& where) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 0;
  const engine::Vec3 to = where - cam->transform().position();
  // The absolute value of ahead pans a sound behind the camera to its true side. The 0.5 floor
  // keeps points close to the camera from swinging hard over: 0.1 across and 0 ahead gives a pan
  // of about 0.22.
  const float across = glm::dot(to, cam->transform().right()), ahead = glm::dot(to, cam->transform().forward());
  // By the angle off the view's centre: a sound at the edge of a wide view is well to that side.
  const float angle = std::atan2(across, std::max(std::fabs(ahead), 0.5f));
  // The limit is reached at 0.72 rad, about 41 degrees; 3 across and 4 ahead gives 0.64 / 0.9,
  // about 0.71.
  return engine::Mathf::Clamp(angle / 0.9f, -kMaxPan, kMaxPan);
}

void SoundManager::PlayEffectAt(const engine::AudioClip& _clip, const engine::Vec3& where, float gain) {
  if (!_effectSource) return;
  _effectSource->clip = _clip;
  _effectSource->pan = PanOf(where);
  // NaN could slip through a clamp, so a non-finite gain plays at full.
  _effectSource->gain = std::isfinite(gain) ? engine::Mathf::Clamp01(gain) : 1.0f;
  _effectSource->Play();
}

void SoundManager::PlayCrowd(const engine::AudioClip& _clip) {
  if (!_crowdSource) return;
  _crowdSource->clip = _clip;
  _crowdSource->Play();
}

void SoundManager::PlayEffectComplete(const engine::AudioClip& _clip) {
  // Any effect still playing blocks this one; the clip is dropped, not queued.
  if (!_effectSource || _effectSource->isPlaying()) return;
  PlayEffect(_clip);
}

void SoundManager::PlayEffectGrunts() {
  if (gruntsSounds.empty()) return;
  // The index stays valid only if Range excludes its upper bound.
  PlayEffect(gruntsSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gruntsSounds.size())))]);
}

void SoundManager::PlayEffectGruntsAt(const engine::Vec3& where) {
  if (gruntsSounds.empty()) return;
  PlayEffectAt(gruntsSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gruntsSounds.size())))], where);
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
  // Comes before the source check, so the ambience stops even without a music source.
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
  // Any status but 0 or 1 leaves the volumes as they were.
  if (s != 0 && s != 1) return;
  // Off sets the volume to 0 without stopping the sources.
  for (auto* src : {_effectSource.get(), _loopSource.get(), _crowdSource.get()})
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
