// The attention animations: each starts when its object is shown, loops, and runs on real time.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"
#include "game/ui/LoopScaleAnimation.h"

namespace {
constexpr double kDt = 1.0 / 60;

class LoopAnimation : public ::testing::Test {
 protected:
  LoopAnimation() {
    engine::Log::SetEcho(false);
    engine::TweenRunner::Install(engine);
  }
  game::LoopScaleAnimation* Make(game::AnimationType type) {
    engine::GameObject* g = engine::GameObject::Create("Button");
    g->SetActive(false);
    auto* a = g->AddComponent<game::LoopScaleAnimation>();
    a->animationType = type;
    a->animationParameters = {1.2f, 0.9f, 0.5f, engine::LoopType::Yoyo, engine::Ease::Linear};
    a->delay = 0.25f;
    a->vibrationStrength = {10, 10, 0};
    return a;
  }
  void Seconds(double s) { engine.StepFrames(static_cast<int>(s / kDt + 0.5), kDt); }

  engine::ManualClock clock;
  engine::Engine engine{&clock};
};
}  // namespace

TEST_F(LoopAnimation, ScalePulsesBetweenItsScalesAfterTheDelayEvenWithTimeStopped) {
  game::LoopScaleAnimation* a = Make(game::AnimationType::Scale);
  engine.SetTimeScale(0);  // as under a paused game
  a->gameObject().SetActive(true);
  Seconds(kDt);
  EXPECT_NEAR(a->transform().localScale().x, 0.9f, 1e-4f);
  Seconds(0.2);
  EXPECT_NEAR(a->transform().localScale().x, 0.9f, 1e-4f);  // still in its delay
  Seconds(0.3);
  float up = a->transform().localScale().x;
  EXPECT_GT(up, 0.95f);
  Seconds(0.5);  // past the top: on its way back
  EXPECT_LT(a->transform().localScale().x, 1.2f);
  Seconds(5);
  float s = a->transform().localScale().x;
  EXPECT_GE(s, 0.9f - 1e-4f);
  EXPECT_LE(s, 1.2f + 1e-4f);
}

TEST_F(LoopAnimation, ShakeAndFlipKeepGoingUntilHidden) {
  game::LoopScaleAnimation* shake = Make(game::AnimationType::vibration);
  game::LoopScaleAnimation* flip = Make(game::AnimationType::Flip);
  shake->gameObject().SetActive(true);
  flip->gameObject().SetActive(true);
  Seconds(3.4);  // past several loops and the flip's first wait
  EXPECT_NE(shake->transform().localPosition(), engine::Vec3(0));
  EXPECT_GT(std::abs(flip->transform().localEulerAngles().y), 1.0f);
  shake->gameObject().SetActive(false);
  flip->gameObject().SetActive(false);
  Seconds(1);
  // Stopped with its object, back where it started.
  EXPECT_EQ(shake->transform().localPosition(), engine::Vec3(0));
  EXPECT_NEAR(flip->transform().localEulerAngles().y, 0.0f, 1e-3f);
}
