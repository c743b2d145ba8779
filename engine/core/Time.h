#pragma once
// Frame time as the game reads it. Inside FixedUpdate, deltaTime is the fixed step.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float maximumDeltaTime();
  static float time();                 // game time at the start of this frame's updates
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static std::int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
