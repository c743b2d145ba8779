/*
 * Answers the panels that follow a level, and the pop-ups around them, by tapping their buttons.
 * Tick picks the first open panel in a fixed order of priority and hands it to one handler,
 * returning true while such a panel is being dealt with. Handlers share an Offer record that holds
 * how long the panel has been tracked, when the next tap is due and whether a video was already
 * asked for. Most follow one pattern: ask for the video once if videos pay, otherwise decline, and
 * decline as well if the reward takes too long.
 */
#include "app/LevelEndBot.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "game/levelend/ComboRewardHandler.h"
#include "game/levelend/LevelPassedPopUpHandler.h"
#include "game/player/GenericVariables.h"
#include "game/rewards/ChestRoomPopUpHandler.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

namespace {
constexpr int kPointerId = 0;
constexpr double kTapEvery = 1.0 / 3;   // seconds between taps, like a player reading the panel
constexpr double kVideoPatience = 15;   // seconds to wait for a video's reward before declining
constexpr double kSweepPatience = 4;    // seconds to wait for the pointer to reach the best band
constexpr int kFailuresBeforeSkip = 2;  // a level lost this often in a row is skipped for a video

// A null reference counts as closed, so callers may dereference after this returns true.
bool Open(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

// A panel's buttons may sit in groups inside it.
engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
  // Depth first: a child's whole subtree is searched before its next sibling, and the first match
  // wins. The root itself is not tested.
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}
}  // namespace

// Any active key is returned before a gift, and spot is left untouched when there is neither.
bool LevelEndBot::PickupSpot(engine::Vec3& spot) {
  for (const char* tag : {"Key", "Gift"})
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(tag))
      if (g->activeInHierarchy()) {
        spot = g->transform().position();
        return true;
      }
  return false;
}

bool LevelEndBot::VideosPay() const {
  return engine::AdService::Policy() == engine::AdPolicy::Fill &&
         engine::Device::NetworkReachability() != engine::Reachability::NotReachable;
}

LevelEndBot::Offer& LevelEndBot::Track(engine::GameObject* panel) { return Track(offer_, panel); }

// A different panel starts a fresh record whose first tap is due a third of a second later. Call
// it once per tick for a panel, since each call adds the tick's length.
LevelEndBot::Offer& LevelEndBot::Track(Offer& slot, engine::GameObject* panel) {
  if (slot.panel.get() != panel) slot = Offer{panel, false, 0, kTapEvery};
  slot.seconds += dt_;
  return slot;
}

// A true result uses up the slot, even if the tap that follows finds no button.
bool LevelEndBot::Due(Offer& o) {
  if (o.seconds < o.nextTap) return false;
  // Counted from the present time and not from the missed deadline, so a long frame does not cause
  // a burst: a tap at 0.50 s puts the next at about 0.83 s.
  o.nextTap = o.seconds + kTapEvery;
  return true;
}

// Returns false without injecting anything if the button is absent or hidden. Handlers rely on
// this to set asked only after a tap really went out.
bool LevelEndBot::Tap(engine::GameObject* panel, const char* button) {
  engine::Transform* t = FindDeep(panel->transform(), button);
  if (!t) return false;
  engine::GameObject* b = &t->gameObject();
  if (!b->activeInHierarchy()) return false;
  auto* rt = b->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  engine::Vec2 c = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, c});
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, c});
  return true;
}

bool LevelEndBot::Tick(double dt) {
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  if (!reg) return false;
  dt_ = dt;
  // A notice that no video came: acknowledge it first, whatever it covers.
  for (auto* notice : {&reg->_noRewardAvailablePopUp, &reg->_noInternetPopUp})
    if (Open(*notice)) {
      // Notices have their own slot, so one appearing over an offer does not wipe that offer's
      // asked flag or its elapsed time.
      if (Due(Track(notice_, notice->get()))) Tap(notice->get(), "CloseButton");
      return true;
    }
  if (Open(reg->_claimGiftPopUp)) return Gift(reg->_claimGiftPopUp.get());
  if (Open(reg->_chestRoomPopUp)) return ChestRoom(reg->_chestRoomPopUp.get());
  if (Open(reg->_levelEndRewardPopUp)) return FootballReward(reg->_levelEndRewardPopUp.get());
  if (Open(reg->_comboRewardPopUp)) {
    // Without its handler component the panel is reported as not dealt with. With no bands, best
    // is 0 and the claim normally falls back on the sweep timeout.
    auto* h = reg->_comboRewardPopUp->GetComponent<game::ComboRewardHandler>();
    return h && Multiplier(reg->_comboRewardPopUp.get(), h->multiplier.multiplierValue,
                           h->multiplier.bands.empty() ? 0 : static_cast<float>(h->multiplier.bands.front().value));
  }
  if (Open(reg->_levelPassedPopUp)) {
    auto* h = reg->_levelPassedPopUp->GetComponent<game::LevelPassedPopUpHandler>();
    return h && Multiplier(reg->_levelPassedPopUp.get(), h->multiplier.multiplierValue,
                           h->multiplier.bands.empty() ? 0 : static_cast<float>(h->multiplier.bands.front().value));
  }
  if (Open(reg->_levelFailedPopUp)) return LevelFailed(reg->_levelFailedPopUp.get());
  if (Open(reg->_notEnoughCoinsPopUp)) return Shortage(reg->_notEnoughCoinsPopUp.get());
  for (auto* small : {&reg->_revivePopUp, &reg->_skipLevelPopUp, &reg->_claimCoinsPopUp})
    if (Open(*small)) {
      if (Due(Track(small->get()))) Tap(small->get(), "CloseButton");
      return true;
    }
  return false;
}

bool LevelEndBot::LevelFailed(engine::GameObject* panel) {
  // Must be read before Track, which overwrites the remembered panel; it makes each failure count
  // once and not once per tick.
  const bool fresh = offer_.panel.get() != panel;
  Offer& o = Track(panel);
  if (fresh) {
    int level = game::GenericVariables::getLevelNumber();
    // Losing level 5 twice running gives 1, then 2, which reaches the skip limit; losing another
    // level starts again at 1.
    failures_ = level == failedLevel_ ? failures_ + 1 : 1;
    failedLevel_ = level;
  }
  if (!Due(o)) return true;
  // A level lost once is retried; lost again, it is skipped for a video when videos pay.
  if (VideosPay() && failures_ >= kFailuresBeforeSkip && !o.asked && Tap(panel, "SkipButton")) {
    o.asked = true;
    engine::Log::Info("Autoplay: skipping the level for a video");
  } else if (!VideosPay() || failures_ < kFailuresBeforeSkip || o.seconds > kVideoPatience) {
    // Not reached right after asking for a skip: with videos paying and enough failures, retry
    // waits until the patience runs out.
    Tap(panel, "RetryButton");
  }
  return true;
}

// The claim test runs on every tick and skips Due, because the pointer might cross the best band
// between two spaced taps.
bool LevelEndBot::Multiplier(engine::GameObject* panel, float value, float best) {
  Offer& o = Track(panel);
  if (VideosPay() && !o.asked) {
    // Claim once the sweeping pointer stands on the best band (or has swept for a while).
    if ((value == best || o.seconds > kSweepPatience) && Tap(panel, "ClaimButton")) {
      o.asked = true;
      engine::Log::Info("Autoplay: claiming x" + std::to_string(static_cast<int>(value)) + " for a video");
    }
    return true;
  }
  // After a claim, this waits for the patience to pass, counted from when the panel was first
  // tracked; when videos do not pay, it continues at the first due tap.
  if (Due(o) && (!VideosPay() || o.seconds > kVideoPatience)) Tap(panel, "ContinueButton");
  return true;
}

// If the video button cannot be tapped, the offer is still held until the patience ends, then
// declined.
bool LevelEndBot::FootballReward(engine::GameObject* panel) {
  Offer& o = Track(panel);
  if (!Due(o)) return true;
  if (VideosPay() && !o.asked && Tap(panel, "GetNowButton")) {
    o.asked = true;
    engine::Log::Info("Autoplay: taking the level-end football for a video");
  } else if (!VideosPay() || o.seconds > kVideoPatience) {
    Tap(panel, "NoThanksButton");
  }
  return true;
}

bool LevelEndBot::ChestRoom(engine::GameObject* panel) {
  Offer& o = Track(panel);
  if (!Due(o)) return true;
  auto* room = panel->GetComponent<game::ChestRoomPopUpHandler>();
  // Opens one chest per due tap, the first still closed. Its index in the list also forms the
  // button name, so the two orders must match.
  if (room && room->keysCollected > 0)
    for (std::size_t i = 0; i < room->_chestBoxDetails.size(); ++i)
      if (Open(room->_chestBoxDetails[i].chestBox)) {
        Tap(panel, ("Chest" + std::to_string(i)).c_str());
        return true;
      }
  // Reached with no keys left or no chest to open. If keys arrive, the next due tap goes back to
  // the chests.
  if (VideosPay() && !o.asked && Tap(panel, "Keys3xButton")) {
    o.asked = true;
    engine::Log::Info("Autoplay: three more keys for a video");
    return true;
  }
  Tap(panel, "ContinueButton");
  return true;
}

bool LevelEndBot::Gift(engine::GameObject* panel) {
  Offer& o = Track(panel);
  if (!Due(o)) return true;
  if (VideosPay() && !o.asked && Tap(panel, "UnlockButton")) {
    o.asked = true;
    engine::Log::Info("Autoplay: taking the gift football for a video");
  } else if (!VideosPay() || o.seconds > kVideoPatience || !o.asked) {
    // Unlike the level-end football, a gift whose unlock button cannot be tapped is declined at
    // once, as asked is still false.
    Tap(panel, "NoThanksButton");
  }
  return true;
}

// Asks for coins once, then leaves the panel alone until it closes or the patience runs out.
bool LevelEndBot::Shortage(engine::GameObject* panel) {
  Offer& o = Track(panel);
  if (!Due(o)) return true;
  if (VideosPay() && !o.asked && Tap(panel, "GetCoinsButton")) {
    o.asked = true;
  } else if (!VideosPay() || o.seconds > kVideoPatience) {
    Tap(panel, "NoThanksButton");
  }
  return true;
}

}  // namespace app
