// The wobbling eye: where gravity takes a pupil for each way the eye faces, the rim it never
// passes and its bounce, the lag behind its owner's start, and a stopped game.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/WobblingEye.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

class WobblingEyeTest : public ::testing::Test {
 protected:
  WobblingEyeTest() {
    Log::SetEcho(false);
    socket = GameObject::Create("Socket");
    GameObject* pupil = GameObject::Create("Pupil", &socket->transform());
    pupil->transform().SetLocalPosition({0, 0, 0.01f});
    eye = pupil->AddComponent<WobblingEye>();
    eye->room = 0.02f;
  }

  ManualClock clock;
  Engine engine{&clock};
  GameObject* socket = nullptr;
  WobblingEye* eye = nullptr;
};

TEST_F(WobblingEyeTest, GravityTakesThePupilToTheLowestPointOfTheRimAndNoFurther) {
  struct Case {
    const char* name;
    Vec3 socketEuler;  // degrees
    Vec2 settlesAt;    // in the socket's plane, as a share of room
  };
  const Case cases[] = {
      {"looking ahead", {0, 0, 0}, {0, -1}},
      {"looking ahead, turned on its side", {0, 0, 90}, {-1, 0}},
      {"looking up: gravity is across the plane", {-90, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    socket->transform().SetEulerAngles(c.socketEuler);
    eye->Start();
    float farthest = 0;
    for (int i = 0; i < 600; ++i) {
      engine.StepFrames(1, kDt);
      farthest = std::max(farthest, glm::length(eye->offset()));
    }
    EXPECT_LE(farthest, eye->room + 1e-6f) << "the pupil left its socket";
    EXPECT_NEAR(eye->offset().x, c.settlesAt.x * eye->room, 1e-3f);
    EXPECT_NEAR(eye->offset().y, c.settlesAt.y * eye->room, 1e-3f);
    const Vec3 p = eye->transform().localPosition();
    EXPECT_NEAR(p.z, 0.01f, 1e-6f) << "it moves only in the socket's plane";
  }
}

TEST_F(WobblingEyeTest, APupilThatHitsTheRimComesBackWithItsBounciness) {
  eye->damping = 0;
  float previous = 0;
  int frames = 0;
  for (; frames < 120 && eye->velocity().y <= 0; ++frames) {
    previous = eye->velocity().y;
    engine.StepFrames(1, kDt);
  }
  ASSERT_GT(eye->velocity().y, 0) << "it never came back off the rim";
  // In the frame of the hit gravity added its step, then the rim turned it round.
  const float into = previous - 9.81f * static_cast<float>(kDt);
  EXPECT_NEAR(eye->velocity().y, -into * eye->bounciness, 1e-4f);
  EXPECT_NEAR(eye->offset().y, -eye->room, 1e-6f);
}

TEST_F(WobblingEyeTest, ThePupilLagsBehindItsOwnerAndStandsStillWithTheGame) {
  eye->gravityMultiplier = 0;
  engine.StepFrames(3, kDt);
  // The owner sets off to its right: the pupil swings to its left.
  for (int i = 0; i < 6; ++i) {
    socket->transform().Translate(Vec3(0.02f * static_cast<float>(i), 0, 0), false);
    engine.StepFrames(1, kDt);
  }
  EXPECT_LT(eye->offset().x, -0.001f);
  EXPECT_NEAR(eye->offset().y, 0, 1e-6f);
  const Vec2 held = eye->offset();
  engine.SetTimeScale(0);
  engine.StepFrames(30, kDt);
  EXPECT_EQ(eye->offset(), held);
}

}  // namespace
