/*
 * Passes each call straight to the running engine and stores nothing, so values follow whichever
 * engine is current.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
float Time::maximumDeltaTime() { return Engine::Current().maximumDeltaTime(); }
// Narrowing to float costs precision as the clock grows: past 131072 seconds neighbouring values
// are 1/64 second apart. Code that measures short spans late in a long run should use
// timeAsDouble.
float Time::time() { return static_cast<float>(Engine::Current().time()); }
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
float Time::fixedTime() { return static_cast<float>(Engine::Current().fixedTime()); }
std::int64_t Time::frameCount() { return Engine::Current().frameCount(); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
int Time::targetFrameRate() { return Engine::Current().targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
}  // namespace engine
