/*
 * Spins the wheel to a sector chosen before the motion starts, then pays whatever the resting
 * angle maps to. TurnWheel sets the target angle, Update eases towards it, and GiveAwardByAngle
 * reads the prize back from _startAngle, which holds the resting angle between spins. A watched
 * video makes the wheel usable again without turning it. Delays that reveal the back button carry
 * a generation number, so a newer event can cancel them.
 */
#include "game/rewards/FortuneWheelManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/RewardReceivedHandler.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/level/SceneNames.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;

namespace {
constexpr float kSectorDegrees = 36.0f;
constexpr float kFullTurnsDegrees = 1800.0f;  // five turns before landing
constexpr float kBackAfterPrize = 0.1f;
constexpr float kBackAfterOffer = 2.0f;
constexpr float kPi = 3.14159265358979f;

bool InGameplayScene(const engine::Component& wheel) {
  return wheel.engine().activeScene().name() == kGameplaySceneName;
}
}  // namespace

// Resting angles run from 0 down to -324 in steps of 36: -36 gives sector 0, -108 gives sector 2,
// and -324 gives sector 8. A full turn rests at 0 and is sector 9.
int FortuneWheelManager::SectorAt(int r) {
  if (r == 0) return 9;
  if (r < 0 && r % 36 == 0 && r >= -324) return -r / 36 - 1;
  return -1;
}

// Starts and ends with zero speed; halfway through the time the share is 0.5. The clamp holds late
// times at 1, and a duration of zero or less counts as finished.
float FortuneWheelManager::Ease(float t, float seconds) {
  const float x = seconds > 0 ? t / seconds : 1.0f;
  const float s = x * x * x * (x * (6 * x - 15) + 10);
  return std::clamp(s, 0.0f, 1.0f);
}

void FortuneWheelManager::Awake() {
  if (Instance) {
    Log::Info("Fortune wheel ELSE on AWAKE");
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void FortuneWheelManager::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here, and must not clear the reference to
  // the wheel that stays.
  if (Instance.get() == this) Instance.reset();
}

void FortuneWheelManager::SetTurnUsable(bool on) {
  if (TurnButton) TurnButton->SetInteractable(on);
}

void FortuneWheelManager::SetRotation(float degrees) {
  rotation_ = degrees;
  if (!Circle) return;
  Circle->transform().SetLocalEulerAngles({0, 0, degrees});
  if (sectorRadius <= 0) return;
  // UI rects do not turn, so the sector marks ride round the centre instead.
  std::size_t i = 0;
  for (engine::Transform* t : Circle->transform().children()) {
    auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    // Children without a RectTransform are skipped without using up a sector index.
    if (!rt || i >= sectors.size()) continue;
    // Sector i sits under the pin (at the top) when the wheel rests at -(36 (i + 1)).
    const float a = (90.0f + kSectorDegrees * static_cast<float>(i + 1) + degrees) * kPi / 180.0f;
    // For sector 0 at -36 degrees the angle is 90 + 36 - 36 = 90, which is straight up, under the
    // pin.
    rt->anchoredPosition = {std::cos(a) * sectorRadius, std::sin(a) * sectorRadius};
    ++i;
  }
}

void FortuneWheelManager::OnEnable() {
  Report(Trigger::Fortune_Wheel_Shown);
  watchAdState_ = WatchAdState::notWatched;
  Show(WatchAdButton.get(), false);
  Show(Backbutton.get(), false);
  SetTurnUsable(true);
  Show(Timer.get(), false);
  SetRotation(_startAngle);
}

void FortuneWheelManager::TurnWheel() {
  Report(Trigger::Fortune_Wheel_Spin);
  if (_isStarted) return;
  // The amount is compared with the cost, but nothing is deducted for the spin.
  if (CurrentCoinsAmount < TurnCost) {
    // No spin: the button stays as it was and the way out shows at once.
    Show(Backbutton.get(), true);
    return;
  }
  SetTurnUsable(false);
  _currentLerpRotationTime = 0;
  for (int i = 0; i < 10; ++i) _sectorsAngles[static_cast<std::size_t>(i)] = kSectorDegrees * static_cast<float>(i + 1);
  // The draw must stay within 0 to 9, the indexes of _sectorsAngles.
  const int sector = engine::Random::Range(0, 10);
  // Sector 2 gives -(108 + 1800) = -1908. The target is counted from angle 0, so a wheel resting
  // at -324 turns a little less than one resting at 0.
  _finalAngle = -(_sectorsAngles[static_cast<std::size_t>(sector)] + kFullTurnsDegrees);
  _isStarted = true;
}

void FortuneWheelManager::Update() {
  // Only a spin in progress holds the button: a refused spin leaves it pressable.
  if (!_isStarted) return;
  SetTurnUsable(false);
  _currentLerpRotationTime += engine::Time::deltaTime();
  if (_currentLerpRotationTime > spinSeconds) {
    _currentLerpRotationTime = spinSeconds;
    _isStarted = false;
    // The last frame still eases from the old start, so it is kept before _startAngle takes the
    // resting angle. A target of -1908 leaves -108, the same position without the full turns.
    const float start = _startAngle;
    _startAngle = std::fmod(_finalAngle, 360.0f);
    SetRotation(start + (_finalAngle - start) * Ease(_currentLerpRotationTime, spinSeconds));
    StartCoroutine(GiveAwardByAngle());
    return;
  }
  SetRotation(_startAngle + (_finalAngle - _startAngle) * Ease(_currentLerpRotationTime, spinSeconds));
}

engine::Coroutine FortuneWheelManager::GiveAwardByAngle() {
  // Multiples of 36 this small are exact in a float, so the cast loses nothing and SectorAt can
  // test for exact steps.
  const int r = static_cast<int>(_startAngle);
  const int sector = SectorAt(r);
  if (sector >= 0 && static_cast<std::size_t>(sector) < sectors.size()) {
    co_await engine::WaitForSeconds(wait3Sec);
    const WheelSector& prize = sectors[static_cast<std::size_t>(sector)];
    // With the limit at 3, a player holding 2 keys gets the third, and one holding 3 gets 20
    // coins.
    if (prize.key && GenericVariables::getKeys() < keysForChestRoom) {
      GenericVariables::addKeys(1);
    } else if (prize.key) {
      // The chest room holds only so many keys; a full purse takes coins instead.
      Log::Info("Fortune wheel key prize paid in coins: the purse already holds " + std::to_string(GenericVariables::getKeys()) + " keys");
      FlyCoins(Pin.get(), keyFullCoins);
    } else {
      FlyCoins(Pin.get(), prize.coins);
    }
  }
  Show(Timer.get(), true);
  // No further video is offered once one was watched in this showing, or in the gameplay scene.
  // Otherwise the offer stands alone for 2 seconds before the back button joins it.
  if (watchAdState_ == WatchAdState::Watched || InGameplayScene(*this)) {
    StartCoroutine(EnableGoBackButtonAfter(kBackAfterPrize, backGeneration_));
  } else {
    Show(WatchAdButton.get(), true);
    StartCoroutine(EnableGoBackButtonAfter(kBackAfterOffer, backGeneration_));
  }
}

engine::Coroutine FortuneWheelManager::EnableGoBackButtonAfter(float seconds, int generation) {
  co_await engine::WaitForSeconds(seconds);
  // A delay started under generation 0 does nothing once the counter has reached 1.
  if (generation == backGeneration_) EnableGoBackButton();
}

void FortuneWheelManager::EnableGoBackButton() { Show(Backbutton.get(), true); }

void FortuneWheelManager::watchAdClicked() {
  Report(Trigger::Fortune_Wheel_Reward_Clicked);
  Play(&SoundManager::clickSound);
  engine::Ref<FortuneWheelManager> self(this);
  if (RewardReceivedHandler* r = RewardReceivedHandler::Instance.get()) r->ShowRewardAd([self] {
      if (self) self->GiveRewardAdWatched();
    });
}

void FortuneWheelManager::GiveRewardAdWatched() {
  Report(Trigger::Fortune_Wheel_Reward_Complete);
  Play(&SoundManager::normalRewardSound);
  watchAdState_ = WatchAdState::Watched;
  Show(WatchAdButton.get(), false);
  // Cancels a reveal still waiting from the first spin, which would otherwise bring the back
  // button up again during the extra one.
  ++backGeneration_;
  Show(Backbutton.get(), false);
  Show(Timer.get(), false);
  SetTurnUsable(true);
}

void FortuneWheelManager::OnClickBackButton() {
  Report(Trigger::Fortune_Wheel_Reward_Close);
  Play(&SoundManager::clickSound);
  if (InGameplayScene(*this))
    Log::Info("Furtune Back Button press in GamePlay");
  else
    Log::Info("Furtune Back Button press in Menu");
  // The back button always closes the wheel: comparing the level with the levels passed kept it
  // open in normal play, where the two are always equal.
  if (_isStarted) return;
  // Stops a pending delay from showing the back button after the wheel has been closed.
  ++backGeneration_;
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->FortuneWheelPopUpEnableDisable(false);
}

}  // namespace game
