#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/services/AdService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/RollTheBallController.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/level/LevelGround.h"
#include "game/opponents/EnemyController.h"
#include "game/level/GameplayManager.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kPointerId = 0;
constexpr float kArriveDistance = 1.2f;     // metres from the shooting spot
constexpr float kShotDistance = 9.0f;       // metres in front of the goal
constexpr float kDribbleReach = 0.85f;      // of the joystick radius
constexpr float kJoystickRadius = 120.0f;   // canvas units, as authored
constexpr float kSwipeLength = 200.0f;      // pixels
constexpr float kLongSwipeLength = 320.0f;  // a full-power shot from the kick-off spot
// Timings are in seconds of real time, so the bot plays the same at any frame rate (a window
// runs as fast as its display, or its machine, allows).
constexpr double kSwipeSeconds = 0.1;
constexpr double kSettleSeconds = 0.75;
constexpr double kPromptLookSeconds = 0.6;  // a read of the ad layer's dialogue before the choice
constexpr double kShotWaitSeconds = 2.5;
constexpr float kHoleMargin = 1.6f;      // metres kept between the ball and a hole's edge
constexpr float kDefenderMargin = 3.0f;  // metres kept from a standing defender
constexpr double kReplanSeconds = 0.5;
constexpr double kStuckSeconds = 2.0;
constexpr double kDribbleSeconds = 15.0;      // longest dribble before shooting from where it is
constexpr double kVideoPatienceSeconds = 30.0;
constexpr double kOfferPressSeconds = 1.0 / 3.0;
constexpr double kVideoAskAfterSeconds = 0.5;
constexpr double kPlayAfterSeconds = 50.0 / 60.0;
constexpr double kRestAfterSeconds = 0.5;
constexpr double kEpsilon = 1e-6;  // seconds; sums of frame steps land a hair either side of a mark
constexpr float kCornerOffset = 2.0f;  // metres from the goal's centre, inside the post
constexpr double kPanelPressSeconds = 0.5;  // a look at the panel, then a press, like a player
constexpr double kCoinFlightSeconds = 3.0;  // the claimed coins land in the header first

float CanvasScale() {
  engine::Canvas* back = engine::Canvas::BackRootCanvas();
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  return back ? back->ScaleFactor(w, h) : 1.0f;
}
}  // namespace

void AutoplayBot::Begin(const Vec2& p) {
  finger_ = p;
  fingerDown_ = true;
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, p});
}
void AutoplayBot::MoveTo(const Vec2& p) {
  finger_ = p;
  engine::Input::Inject({kPointerId, engine::PointerAction::Move, p});
}
void AutoplayBot::End() {
  if (!fingerDown_) return;
  fingerDown_ = false;
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, finger_});
}

Vec2 AutoplayBot::ScreenDirection(const Vec3& worldDirection) const {
  // The ball maps the finger through the camera's rotation; undo it to aim on screen.
  engine::Camera* cam = engine::Camera::main();
  engine::Quat rot = cam ? cam->transform().rotation() : engine::Quat(1, 0, 0, 0);
  Vec3 local = glm::inverse(rot) * Vec3(worldDirection.x, 0, worldDirection.z);
  Vec2 d(local.x, local.z);
  float len = glm::length(d);
  return len > 1e-5f ? d / len : Vec2(0, 1);
}

bool AutoplayBot::PickupTarget(Vec3& pickup) const {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  Vec3 goal = gm && gm->pole() ? gm->pole()->transform().position() : Vec3(0);
  // A key or gift on the pitch is worth one run before the first shot.
  return shots_ == 0 && LevelEndBot::PickupSpot(pickup) && pickup.z < goal.z - kShotDistance;
}

Vec3 AutoplayBot::ShootingSpot() const {
  if (Vec3 pickup; PickupTarget(pickup)) return pickup;
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  Vec3 goal = gm && gm->pole() ? gm->pole()->transform().position() : Vec3(0);
  return goal + Vec3(0, 0, -kShotDistance);
}

namespace {
struct Obstacle {
  float minX, maxX, minZ, maxZ;
};

// What the ball must go round, seen from above: holes, solid pieces of the pitch and standing
// defenders, each widened by a margin. Into buffers kept between plans (the bot runs on the main
// thread only).
std::vector<Obstacle>& Obstacles() {
  static std::vector<Obstacle> out;
  static std::vector<engine::GameObject*> holes;
  out.clear();
  auto add = [&](Vec3 mn, Vec3 mx, float margin) {
    out.push_back({mn.x - margin, mx.x + margin, mn.z - margin, mx.z + margin});
  };
  engine::GameObject::FindGameObjectsWithTag("Hole", holes);
  for (engine::GameObject* hole : holes)
    if (auto* box = hole->GetComponent<engine::Collider>()) add(box->bounds().min(), box->bounds().max(), kHoleMargin);
  engine::Engine::Current().ForEachObjectOfType<game::LevelGround>([&](game::LevelGround* ground) {
    for (const game::GroundPiece& p : ground->pieces())
      if (p.shape == game::GroundPiece::Shape::Box) {
        Vec3 c = ground->transform().TransformPoint(p.position);
        add(c - p.size * 0.5f, c + p.size * 0.5f, kHoleMargin);
      }
  });
  engine::Engine::Current().ForEachObjectOfType<game::EnemyController>([&](game::EnemyController* e) {
    if (e->_enemyType == game::EnemyType::fieldEnemy && !e->collapsed()) {
      Vec3 p = e->transform().position();
      add(p, p, kDefenderMargin);
    }
  });
  return out;
}

// Whether x lies on the pitch, a margin inside its side lines, at depth z.
bool OnPitch(float x, float z) {
  bool on = false;
  engine::Engine::Current().ForEachObjectOfType<game::LevelGround>([&](game::LevelGround* ground) {
    for (const game::GroundPiece& p : ground->pieces())
      if (p.shape == game::GroundPiece::Shape::Plane) {
        Vec3 c = ground->transform().TransformPoint(p.position);
        Vec3 half = p.size * 0.5f;
        on = on || (std::fabs(z - c.z) <= half.z && std::fabs(x - c.x) <= half.x - kHoleMargin);
      }
  });
  return on;
}

bool Crosses(const Obstacle& o, const Vec3& a, const Vec3& b) {
  for (int i = 0; i <= 24; ++i) {
    Vec3 p = a + (b - a) * (static_cast<float>(i) / 24.0f);
    if (p.x > o.minX && p.x < o.maxX && p.z > o.minZ && p.z < o.maxZ) return true;
  }
  return false;
}
}  // namespace

void AutoplayBot::PlanRoute(const Vec3& from, const Vec3& to) {
  std::vector<Vec3>& route = route_;
  route.clear();
  std::vector<Obstacle>& obstacles = Obstacles();
  // Two points round each obstacle and the goal at most: the level's first plan makes the room.
  route.reserve(2 * obstacles.size() + 1);
  // The nearest obstacle on the way first; each detour passes it on the side nearer the ball.
  std::sort(obstacles.begin(), obstacles.end(), [&](const Obstacle& a, const Obstacle& b) {
    return std::fabs((a.minZ + a.maxZ) / 2 - from.z) < std::fabs((b.minZ + b.maxZ) / 2 - from.z);
  });
  Vec3 at = from;
  for (const Obstacle& o : obstacles) {
    if (!Crosses(o, at, to)) continue;
    bool forward = to.z > at.z;
    // A ball already level with the obstacle steps straight out to its side, never back.
    float nearZ = forward ? std::max(o.minZ, at.z) : std::min(o.maxZ, at.z);
    float farZ = forward ? o.maxZ : o.minZ;
    // The nearer side, unless the way round it leaves the pitch.
    float side = std::fabs(at.x - o.minX) < std::fabs(at.x - o.maxX) ? o.minX : o.maxX;
    float other = side == o.minX ? o.maxX : o.minX;
    if (!(OnPitch(side, nearZ) && OnPitch(side, farZ)) && OnPitch(other, nearZ) && OnPitch(other, farZ)) side = other;
    route.push_back(Vec3(side, at.y, nearZ));
    route.push_back(Vec3(side, at.y, farZ));
    at = route.back();
  }
  route.push_back(to);
  std::reverse(route.begin(), route.end());
}

bool AutoplayBot::PressButton(engine::GameObject* button) {
  if (!button || !button->activeInHierarchy()) return false;
  auto* rt = button->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  Vec2 c = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight()).center();
  engine::Input::Inject({kPointerId, engine::PointerAction::Down, c});
  engine::Input::Inject({kPointerId, engine::PointerAction::Up, c});
  return true;
}

const std::vector<AutoplayBot::PanelEntry>& AutoplayBot::PanelHandlers() {
  static const std::vector<PanelEntry> table = {
      {"_dailyRewardPopUp", &AutoplayBot::OnDailyReward},
      {"_levelFailedPopUp", &AutoplayBot::OnLevelFailed},
  };
  return table;
}

bool AutoplayBot::LeavePanel(engine::GameObject* panel) {
  game::PanelWayOut* w = game::PanelWayOut::Of(panel);
  engine::GameObject* out = w ? w->VisibleButton() : nullptr;
  if (!out) return false;
  engine::Log::Info("Autoplay: leaving ", panel->name(), " by ", out->name());
  return PressButton(out);
}

bool AutoplayBot::OnDailyReward(engine::GameObject* panel) {
  // Claim once when a free claim is on offer, give the coins time to land, then close.
  engine::Transform* claim = panel->transform().Find("ClaimButton");
  if (claimedAt_ < 0 && claim && claim->gameObject().activeInHierarchy()) {
    engine::Log::Info("Autoplay: claiming the daily reward");
    claimedAt_ = panelSeconds_;
    return PressButton(&claim->gameObject());
  }
  if (claimedAt_ >= 0 && panelSeconds_ - claimedAt_ < kCoinFlightSeconds) return false;
  return LeavePanel(panel);
}

bool AutoplayBot::OnLevelFailed(engine::GameObject* panel) {
  engine::Transform* retry = panel->transform().Find("RetryButton");
  if (!retry || !retry->gameObject().activeInHierarchy()) return false;
  engine::Log::Info("Autoplay: retrying the level");
  return PressButton(&retry->gameObject());
}

bool AutoplayBot::HandleOpenPanel() {
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  if (!reg) return false;
  engine::GameObject* top = nullptr;
  for (const std::string& name : game::PopUpsHandler::FieldNames()) {
    engine::GameObject* panel = reg->FieldByName(name)->get();
    if (!panel || !panel->activeInHierarchy()) continue;
    game::PanelWayOut* w = game::PanelWayOut::Of(panel);
    using K = game::PanelWayOut::Kind;
    // Panels that go by themselves or let presses through do not stop play.
    if (w && (w->kind == K::SelfClosing || w->kind == K::PassThrough)) continue;
    if (!top || panel->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) top = panel;
  }
  if (top != topPanel_.get()) {
    topPanel_ = top;
    panelSeconds_ = 0;
    claimedAt_ = -1;
  }
  if (!top) return false;
  End();
  panelSeconds_ += dt_;
  bool due = std::floor((panelSeconds_ + kEpsilon) / kPanelPressSeconds) >
             std::floor((panelSeconds_ - dt_ + kEpsilon) / kPanelPressSeconds);
  if (!due) return true;
  for (const PanelEntry& e : PanelHandlers()) {
    engine::Ref<engine::GameObject>* field = reg->FieldByName(e.field);
    if (field && field->get() == top) {
      (this->*e.handler)(top);
      return true;
    }
  }
  LeavePanel(top);
  return true;
}

bool AutoplayBot::Crossed(double period) const {
  return std::floor((t_ + kEpsilon) / period) > std::floor((t_ - dt_ + kEpsilon) / period);
}

void AutoplayBot::Tick(double dt) {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
  if (gm != level_.get()) {
    level_ = gm;
    phase_ = Phase::WaitForPlay;
    fingerDown_ = false;
    t_ = 0;
    shots_ = 0;
    videoAsked_ = false;
  }
  dt_ = dt;
  t_ += dt;
  // An advertisement on screen: watch it to the end, then close it like a player.
  if (engine::AdService::IsShowing()) {
    End();
    bool rewarded = engine::AdService::ShowingFormat() == engine::AdFormat::Rewarded;
    if (!adShowing_) rewardsAtShow_ = engine::AdService::rewardsEarned();
    adShowing_ = true;
    adSeconds_ += dt;
    // A video pays only when watched to its end; give up on it if it never does.
    bool watched = !rewarded || engine::AdService::rewardsEarned() > rewardsAtShow_ || adSeconds_ > kVideoPatienceSeconds;
    if (watched && engine::AdService::CanClose() && !adClosePressed_) {
      adClosePressed_ = true;
      if (engine::Button* close = engine::AdService::CloseButton()) {
        engine::Log::Info("Autoplay: closing the ", rewarded ? "rewarded video" : "interstitial", " advertisement");
        PressButton(&close->gameObject());
      }
    }
    return;
  }
  adClosePressed_ = false;
  adShowing_ = false;
  adSeconds_ = 0;
  // A dialogue of the ad layer: a look, then a choice like a player's.
  if (engine::AdService::IsPromptShowing()) {
    End();
    promptSeconds_ += dt;
    if (promptSeconds_ >= kPromptLookSeconds && !promptAnswered_) {
      const std::vector<engine::Button*> choices = engine::AdService::PromptButtons();
      const int choice = menus_.PromptChoice(engine::AdService::PromptWayOut(), static_cast<int>(choices.size()));
      if (choice >= 0 && choice < static_cast<int>(choices.size())) {
        engine::Log::Info("Autoplay: answering the ", engine::AdService::PromptKind(), " dialogue with ",
                          choices[choice]->gameObject().name());
        promptAnswered_ = PressButton(&choices[choice]->gameObject());
      }
    }
    return;
  }
  promptSeconds_ = 0;
  promptAnswered_ = false;
  if (levelEnd_.Tick(dt)) {
    End();
    return;
  }
  // The menus first: the panel table would leave them by their close.
  if (menus_.Tick()) return;
  if (HandleOpenPanel()) return;
  if (!gm || !ball) return;
  if (gm->_levelFailCheck || gm->_levelPassedCheck) {
    End();  // the level's end runs on by itself or through its panels
    return;
  }
  // A free boost on offer blocks the pitch until it is taken: take it, like a player would.
  if (game::GameplayHudHandler* hud = game::GameplayHudHandler::Instance.get()) {
    for (const auto* offer : {&hud->freeMagnetBtn, &hud->freestrengthBtn})
      if (*offer && (*offer)->activeInHierarchy()) {
        End();
        if (Crossed(kOfferPressSeconds)) PressButton(offer->get());
        return;
      }
    // A boost for a video: watch it (once a level) before kicking off.
    if (!videoAsked_ && phase_ == Phase::WaitForPlay && t_ > kVideoAskAfterSeconds + kEpsilon)
      for (const auto* offer : {&hud->rewardMagnetBtn, &hud->rewardStrengthBtn})
        if (*offer && (*offer)->activeInHierarchy()) {
          videoAsked_ = true;
          engine::Log::Info("Autoplay: asking for the ", (*offer)->name(), " video");
          PressButton(offer->get());
          return;
        }
  }
  int w = engine::Camera::pixelWidth(), h = engine::Camera::pixelHeight();
  Vec2 home(w * 0.5f, h * 0.25f);
  Vec3 at = ball->transform().position();
  switch (phase_) {
    case Phase::WaitForPlay:
      if (!ball->stopBall && t_ > kPlayAfterSeconds + kEpsilon) {
        // With defenders on the pitch, first try a long rising shot over them before they wake.
        Vec3 pickup;
        bool defenders = !gm->_enemiesSpawn.empty() && !LevelEndBot::PickupSpot(pickup);
        phase_ = defenders ? Phase::Settle : Phase::Press;
        longShot_ = defenders;
        t_ = kSettleSeconds + 1;
      }
      break;
    case Phase::Press:
      anchor_ = home;
      PlanRoute(at, ShootingSpot());
      Begin(anchor_);
      phase_ = Phase::Dribble;
      t_ = 0;
      break;
    case Phase::Dribble: {
      if (Crossed(kReplanSeconds)) PlanRoute(at, ShootingSpot());  // defenders move
      Vec3 to = route_.back() - at;
      to.y = 0;
      if (glm::length(to) < kArriveDistance && route_.size() > 1) {
        route_.pop_back();
        break;
      }
      // Stuck against something for a while: take the shot from here.
      if (Crossed(kStuckSeconds)) {
        bool stuck = glm::length(at - stuckCheck_) < 0.3f;
        stuckCheck_ = at;
        if (stuck && t_ > kStuckSeconds + kEpsilon) t_ = kDribbleSeconds + 1;
      }
      // A key or gift is reached when it is taken, not when the ball passes near it.
      Vec3 pickup;
      bool pickupLeft = route_.size() == 1 && PickupTarget(pickup);
      if ((glm::length(to) < kArriveDistance && !pickupLeft) || t_ > kDribbleSeconds + kEpsilon) {
        End();
        phase_ = Phase::Settle;
        t_ = 0;
        break;
      }
      Vec2 d = ScreenDirection(to);
      MoveTo(anchor_ + d * (kJoystickRadius * kDribbleReach * CanvasScale()));
      break;
    }
    case Phase::Settle: {
      auto* rb = ball->_rigidBody.get();
      if (t_ > kSettleSeconds + kEpsilon || (rb && glm::length(rb->velocity()) < 0.3f)) {
        Vec3 goal = gm->pole() ? gm->pole()->transform().position() : at + Vec3(0, 0, 10);
        Vec3 aim = goal + Vec3(0, 0, 1);
        // Shoot into the half of the goal the keeper is not in.
        if (gm->isGKLevel() && gm->_gkObject && gm->_gkObject->activeInHierarchy()) {
          float keeperX = gm->_gkObject->transform().position().x;
          aim.x = goal.x + (keeperX > goal.x ? -kCornerOffset : kCornerOffset);
        }
        Vec2 d = ScreenDirection(aim - at);
        if (d.y < 0.2f) d = Vec2(d.x, 0.2f);  // always a rising shot
        float length = longShot_ ? kLongSwipeLength : kSwipeLength;
        longShot_ = false;
        swipe_ = glm::normalize(d) * length;
        anchor_ = home;
        Begin(anchor_);
        phase_ = Phase::Swipe;
        t_ = 0;
      }
      break;
    }
    case Phase::Swipe:
      if (t_ <= kSwipeSeconds + kEpsilon) {
        MoveTo(anchor_ + swipe_ * static_cast<float>(std::min(t_ / kSwipeSeconds, 1.0)));
      } else {
        End();
        ++shots_;
        phase_ = Phase::WaitForShot;
        t_ = 0;
      }
      break;
    case Phase::WaitForShot: {
      // Missed, or the ball came to rest: go round again.
      auto* rb = ball->_rigidBody.get();
      bool resting = rb && glm::length(rb->velocity()) < 0.2f && t_ > kRestAfterSeconds + kEpsilon;
      if (t_ > kShotWaitSeconds + kEpsilon || resting) phase_ = Phase::Press;
      break;
    }
  }
}

}  // namespace app
