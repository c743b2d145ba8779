#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/hud/GoalBanner.h"
#include "game/hud/PauseOverlay.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {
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
