/*
 * Plays the real gameplay scene through the Flow fixture and checks what the player sees: the goal
 * banner, the pause overlay and the camera's framing of the ball. A test starts the scene, waits
 * for gameplay, then steps time forward and reads active flags or positions from the live objects.
 * The banner and overlay tests look up their handler through a helper that insists on a single
 * instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include <cmath>

#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/hud/GoalBanner.h"
#include "game/hud/PauseOverlay.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {
// Returns null for several matches as well as for none, so a duplicated object fails the caller's
// ASSERT_TRUE.
template <class T>
T* Only() {
  auto all = engine::FindObjectsOfType<T>();
  return all.size() == 1 ? all.front() : nullptr;
}
}  // namespace

TEST_F(Flow, AGoalShowsTheBannerForOneRealSecondEvenInSlowMotion) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.6);
  auto* banner = Only<game::GoalBanner>();
  ASSERT_TRUE(banner && banner->banner);
  EXPECT_FALSE(banner->banner->activeSelf());
  // At half speed a banner timed in game time would last two real seconds, so the last check,
  // about 1.1 s in, tells the two clocks apart.
  H().engine().SetTimeScale(0.5f);
  GM()->StartCoroutine(GM()->delayLevelPassedEnable());
  Step();
  EXPECT_TRUE(banner->banner->activeSelf());
  StepSeconds(0.9);
  EXPECT_TRUE(banner->banner->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(banner->banner->activeSelf());
}

TEST_F(Flow, LosingTheWindowFocusShowsThePauseOverlayUntilItComesBack) {
  Start();
  ASSERT_TRUE(UntilGameplay());
  auto* pause = Only<game::PauseOverlay>();
  ASSERT_TRUE(pause && pause->overlay);
  EXPECT_FALSE(pause->overlay->activeSelf());
  game::PauseOverlay::SetPaused(true);
  Step();
  EXPECT_TRUE(pause->overlay->activeSelf());
  game::PauseOverlay::SetPaused(false);
  Step();
  EXPECT_FALSE(pause->overlay->activeSelf());
}

// While the bot plays a level the camera keeps a sane pitch and the ball on screen, above the
// bottom strip.
TEST_F(Flow, TheCameraKeepsASanePitchAndTheBallInView) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.5);
  auto* follow = game::CameraFollow::Instance.get();
  ASSERT_TRUE(follow);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  int checked = 0;
  for (int i = 0; i < 6 * 60 && !GM()->_levelPassedCheck && !GM()->_levelFailCheck; ++i) {
    Step();
    if (follow->stopCameraFollow) break;
    engine::Vec3 f = cam->transform().forward();
    // Positive pitch looks down: a forward y of -0.5 gives asin(0.5), 30 degrees.
    float pitch = std::asin(-f.y) * engine::Mathf::Rad2Deg;
    EXPECT_GE(pitch, follow->minPitch - 0.5f);
    EXPECT_LE(pitch, follow->maxPitch + 0.5f);
    engine::Vec3 s = cam->WorldToScreenPoint(GM()->football()->transform().position());
    EXPECT_GT(s.z, 0);  // in front
    EXPECT_GT(s.y, 0.1f * engine::Camera::pixelHeight()) << "frame " << i;  // above the bottom strip
    ++checked;
  }
  // Without this, a loop that broke off early would pass with almost nothing checked.
  EXPECT_GT(checked, 60);
}
