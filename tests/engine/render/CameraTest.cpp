/*
 * Checks the camera's mapping between world and screen on a 1280x720 screen: points go to the
 * screen and back, and points ahead, to the right and above must land on the expected side of the
 * middle.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

using namespace engine;

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  ManualClock clock;
  Engine e(&clock);
  Camera::SetScreenSize(1280, 720);
  GameObject* go = GameObject::Create("cam");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  go->transform().SetPosition({1, 3, -10});
  go->transform().SetEulerAngles({15, 20, 0});
  EXPECT_EQ(Camera::main(), cam);
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, 1, 5), Vec3(-4, 0, 20)}) {
    // The z of a screen point is its depth along the view axis (10 for the point 10 units ahead,
    // below); without it a pixel would stand for a whole ray and could not be mapped back.
    Vec3 s = cam->WorldToScreenPoint(p);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
  }
  // Straight ahead lands in the middle of the screen; to the right of the camera, right of it.
  Vec3 ahead = cam->WorldToScreenPoint(go->transform().position() + go->transform().forward() * 10.0f);
  EXPECT_NEAR(ahead.x, 640, 1e-2);
  EXPECT_NEAR(ahead.y, 360, 1e-2);
  EXPECT_NEAR(ahead.z, 10, 1e-3);
  Vec3 right = cam->WorldToScreenPoint(go->transform().position() + go->transform().forward() * 10.0f +
                                       go->transform().right());
  EXPECT_GT(right.x, 640);
  Vec3 up = cam->WorldToScreenPoint(go->transform().position() + go->transform().forward() * 10.0f + go->transform().up());
  EXPECT_GT(up.y, 360);
}
