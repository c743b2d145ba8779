/*
 * Closes a share of the gap to the ball per frame: 30 times the delta time, capped at 1, so half
 * the gap at 60 fps.
 */
#include "game/props/ObjectsWorldTransformHandler.h"

#include "engine/core/Time.h"

namespace game {

void ObjectsWorldTransformHandler::LateUpdate() {
  engine::GameObject* ball = _ball.get();
  if (!ball) return;
  const engine::Vec3 p = transform().position();
  const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * 30.0f);
  transform().SetPosition(p + (ball->transform().position() - p) * t);
}

}  // namespace game
