/*
 * Picks the Screen that callers share: the running engine's, or a static one otherwise.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

Screen& Screen::Of(Engine& engine) { return engine.System<Screen>(); }

Screen& Screen::Current() {
  if (Engine::HasCurrent()) return Of(Engine::Current());
  static Screen detached;
  return detached;
}

}  // namespace engine
