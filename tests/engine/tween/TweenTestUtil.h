#pragma once
// A fresh engine with a manual clock and its tween runner, and a float to animate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    engine::Log::SetEcho(false);
    engine::TweenRunner::Install(engine);
  }
  ~TweenFixture() override { engine::Log::SetEcho(true); }

  // value -> end over duration, Linear so progress reads straight off the value.
  engine::TweenHandle ValueTo(float end, float duration) {
    engine::TweenHandle t = engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    t->SetEase(engine::Ease::Linear);
    return t;
  }
  void Step(double dt, int frames = 1) { engine.StepFrames(frames, dt); }

  engine::ManualClock clock;
  engine::Engine engine{&clock};
  float value = 0;
  std::vector<std::string> events;
};

}  // namespace tweentest
