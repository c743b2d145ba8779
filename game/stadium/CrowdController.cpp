/*
 * Turns the level's passed and failed flags into a crowd mood and a sound, then moves the fans by
 * that mood. All fans share one clock, offset by their phase. Mood changes go through SetMood,
 * which keeps the timer and arm meshes in step.
 */
#include "game/stadium/CrowdController.h"

#include <cmath>

#include "engine/core/MeshFilter.h"
#include "engine/core/Time.h"
#include "game/level/GameplayManager.h"
#include "game/sound/SoundManager.h"

namespace game {

// The current local position becomes the seat, so place the fan first. Raw pointers are kept, so
// the fan must outlive its entry here.
void CrowdController::Add(engine::GameObject& fan, float phase) {
  fans_.push_back({&fan.transform(), fan.GetComponent<engine::MeshFilter>(), fan.transform().localPosition(), phase});
}

float CrowdController::FanLift(std::size_t i) const { return i < fans_.size() ? fans_[i].lift : 0.0f; }

void CrowdController::Cheer() { SetMood(Mood::Cheer); }
void CrowdController::Groan() { SetMood(Mood::Groan); }

void CrowdController::SetMood(Mood m) {
  // Arms change only on entering or leaving Cheer; a repeated cheer just restarts the timer.
  const bool armsChange = (m == Mood::Cheer) != (mood_ == Mood::Cheer);
  mood_ = m;
  moodLeft_ = m == Mood::Cheer ? cheerSeconds : m == Mood::Groan ? groanSeconds : 0;
  if (!armsChange) return;
  const auto& arms = m == Mood::Cheer ? armsUp : armsDown;
  if (!arms) return;
  for (Fan& f : fans_)
    if (f.filter) f.filter->mesh = arms;
}

void CrowdController::Update() {
  // The goal and the failure of the level being played, each once.
  GameplayManager* gm = GameplayManager::Instance.get();
  // A different manager means a new level, so both reactions are armed again.
  if (gm != watched_.get()) {
    watched_ = gm;
    sawPassed_ = sawFailed_ = false;
  }
  SoundManager* sound = SoundManager::Instance.get();
  if (gm && gm->_levelPassedCheck && !sawPassed_) {
    sawPassed_ = true;
    Cheer();
    if (sound) sound->PlayCrowd(sound->crowdCheerSound);
  }
  // Checked after the pass, so if both flags first show in one frame the groan wins.
  if (gm && gm->_levelFailCheck && !sawFailed_) {
    sawFailed_ = true;
    Groan();
    if (sound) sound->PlayCrowd(sound->crowdGroanSound);
  }
  const double dt = engine::Time::deltaTime();
  clock_ += dt;
  if (mood_ != Mood::Calm) {
    moodLeft_ -= dt;
    if (moodLeft_ <= 0) SetMood(Mood::Calm);
  }
  // The cheer takes half a turn per beat because the absolute sine peaks twice a turn: 2.6 Hz
  // gives 2.6 jumps a second.
  constexpr float kTau = 6.2831853f;
  for (Fan& f : fans_) {
    float lift;
    switch (mood_) {
      case Mood::Cheer:
        // Jumps: off the seat and back, each fan on his own beat.
        lift = cheerHeight * std::fabs(std::sin((static_cast<float>(clock_) * cheerHz + f.phase) * kTau * 0.5f));
        break;
      case Mood::Groan:
        // Swings between 0.2 and 1.0 of groanSink, so a slumped fan stays below his seat.
        lift = -groanSink * (0.6f + 0.4f * std::sin((static_cast<float>(clock_) * bobHz * 0.3f + f.phase) * kTau));
        break;
      case Mood::Calm:
      default:
        lift = bobHeight * 0.5f * (1 + std::sin((static_cast<float>(clock_) * bobHz + f.phase) * kTau));
        break;
    }
    if (lift == f.lift) continue;
    f.lift = lift;
    // Offsets from the stored seat, so lifts never accumulate.
    f.transform->SetLocalPosition(f.seat + engine::Vec3(0, lift, 0));
  }
}

}  // namespace game
